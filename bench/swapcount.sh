# shellcheck shell=bash
# Reads the record swapcount.so keeps (bench/swapcount.cpp: one line of NAME=VALUE fields) into the
# associative array SWAP, so that scripts name the fields they use: ${SWAP[frames]}, ${SWAP[viewport]}.
#   read_swapcount FILE   false while there is no complete record yet
# The library rewrites the line in place with a plain memory copy, so a read can catch it half-written
# (the first one, over zero bytes, even cuts it short). A record counts only when two reads in a row agree
# and it ends with the last field the library writes.
declare -gA SWAP=()
read_swapcount() {
  local line again field
  SWAP=()
  [ -s "$1" ] && IFS= read -r line <"$1" && IFS= read -r again <"$1" || return 1
  [ "$line" = "$again" ] || return 1
  for field in $line; do SWAP[${field%%=*}]=${field#*=}; done
  [ -n "${SWAP[pid]:-}" ] && [ -n "${SWAP[first_frame_cpu_us]:-}" ]
}
