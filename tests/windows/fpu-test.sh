#!/bin/bash
# The x87 control word the program's code sees: fpu_probe.exe, linked with the same component library as
# boxview.exe, prints it at the start of its main and after the runtime's two resets. 0x133F reads back
# as 0x137F (bit 6 is always set; qemu's emulated CPU keeps 0x133F); mingw's own start-up would leave
# 0x037F.
. "$(dirname "$0")/wine-env.sh"
probe=$BOXVIEW_WINDOWS_BUILD/tests/windows/probe/fpu_probe.exe
output=$(timeout $((120 * PATIENCE)) "$WINE" "$probe" 2>"$work/probe.log" | tr -d '\r') || { cat "$work/probe.log" >&2; fail "fpu_probe.exe failed"; }
# What this CPU reports after loading 0x133F: 0x137F on hardware, 0x133F under qemu.
loaded=$(sed -n 's/^loaded //p' <<<"$output")
case "$loaded" in
  0x137F) ;;
  0x133F) [ -n "$UNDER_QEMU" ] || fail "0x133F read back as such outside the emulator" ;;
  *) fail "the CPU read 0x133F back as ${loaded:-nothing}" ;;
esac
expected="main $loaded"$'\n'"_fpreset $loaded"$'\n'"fesetenv $loaded"$'\n'"loaded $loaded"
[ "$output" = "$expected" ] || fail "control words:"$'\n'"$output"$'\n'"expected:"$'\n'"$expected"
