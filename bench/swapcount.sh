# shellcheck shell=bash
# Reads the record swapcount.so keeps (bench/swapcount.cpp: one line of NAME=VALUE fields) into the
# associative array SWAP, so that scripts name the fields they use: ${SWAP[frames]}, ${SWAP[viewport]}.
#   read_swapcount FILE   false while there is no complete record yet
declare -gA SWAP=()
read_swapcount() {
  local line field
  SWAP=()
  [ -s "$1" ] && IFS= read -r line <"$1" || return 1
  for field in $line; do SWAP[${field%%=*}]=${field#*=}; done
  [ -n "${SWAP[pid]:-}" ]
}
