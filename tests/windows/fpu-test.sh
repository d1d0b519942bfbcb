#!/bin/bash
# The x87 control word the program's code sees: fpu_probe.exe, linked with the same component library as
# boxview.exe, prints it at the start of its main and after the runtime's two resets. 0x133F reads back
# as 0x137F (bit 6 is always set); mingw's own start-up would leave 0x037F.
. "$(dirname "$0")/wine-env.sh"
probe=$BOXVIEW_WINDOWS_BUILD/tests/windows/probe/fpu_probe.exe
output=$(timeout 120 "$WINE" "$probe" 2>"$work/probe.log" | tr -d '\r') || { cat "$work/probe.log" >&2; fail "fpu_probe.exe failed"; }
expected=$'main 0x137F\n_fpreset 0x137F\nfesetenv 0x137F'
[ "$output" = "$expected" ] || fail "control words:"$'\n'"$output"$'\n'"expected:"$'\n'"$expected"
