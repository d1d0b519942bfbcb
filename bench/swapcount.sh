# shellcheck shell=bash
# Reads the record swapcount.so keeps (bench/swapcount.cpp: one line of NAME=VALUE fields) into the
# associative array SWAP, so that scripts name the fields they use: ${SWAP[frames]}, ${SWAP[viewport]}.
#   read_swapcount FILE   false while there is no complete record yet
# The library rewrites the line in place with a plain memory copy, so a read can catch it half-written
# (the first one, over zero bytes, even cuts it short). A record counts only when two reads in a row agree
# and it ends with the last field the library writes; a program drawing 100 frames a second rewrites it
# between two reads now and then, so the pair is read again, a few times, before the record counts as not
# there.
declare -gA SWAP=()
read_swapcount() {
  local line again field try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    SWAP=()
    [ -s "$1" ] && IFS= read -r line <"$1" && IFS= read -r again <"$1" || return 1
    if [ "$line" = "$again" ]; then
      for field in $line; do SWAP[${field%%=*}]=${field#*=}; done
      [ -n "${SWAP[pid]:-}" ] && [ -n "${SWAP[first_frame_cpu_us]:-}" ] && return 0
    fi
    sleep 0.003
  done
  SWAP=()
  return 1
}
