#!/usr/bin/env bash
# ./run --windows: installs what is missing, cross-compiles the 32-bit Windows build (build-win32/boxview.exe)
# and runs it under 32-bit Wine, in a Wine prefix of its own beside the build. On a desktop the window opens
# and the program runs until it is closed. Without a reachable display it runs for a moment on a virtual one
# with a window manager; the picture of its window is saved as boxview-windows.png.
# Where the kernel cannot run 32-bit programs, qemu's user-mode emulator runs 32-bit Wine: a binfmt_misc
# entry is registered for this run only (scripts/i386-binfmt) and removed when it ends. Only where neither
# works does the 64-bit build of the same sources (build-win64/boxview.exe) run under 64-bit Wine instead.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh

ensure_packages $BUILD_PACKAGES
# shellcheck disable=SC2046 # the list is words
ensure_packages --with-recommends $(windows_packages)

# cross_build DIR TOOLCHAIN: configures and builds boxview.exe in DIR.
cross_build() {
  # The toolchain file counts only when the build directory is new (CMake warns about it otherwise).
  if [ -f "$1/CMakeCache.txt" ]; then cmake "$1" >/dev/null; else cmake -S . -B "$1" -DCMAKE_TOOLCHAIN_FILE="cmake/$2" >/dev/null; fi
  cmake --build "$1" --target boxview -j"$(nproc)"
}

cross_build build-win32 mingw-i686.cmake
mode=$(scripts/i386-binfmt mode)
build=build-win32 loader=/usr/lib/wine/wine arch=win32 patience=1
if [ "$mode" = none ] || [ ! -x "$loader" ]; then
  echo "32-bit programs cannot run here (no 32-bit support in the kernel and no qemu-i386): running the" \
       "64-bit build of the same sources (build-win64/boxview.exe) under 64-bit Wine instead." >&2
  cross_build build-win64 mingw-x86_64.cmake
  build=build-win64 loader=/usr/lib/wine/wine64 arch=win64
elif [ "$mode" = emulated ]; then
  echo "32-bit programs run under qemu-i386 here (the kernel runs none itself, or BOXVIEW_I386_EXEC=emulated):" \
       "32-bit Wine is slow to start, a minute or more the first time." >&2
  binfmt_state=$(mktemp)
  trap 'scripts/i386-binfmt unregister "$binfmt_state"' EXIT
  scripts/i386-binfmt register "$binfmt_state"
  export QEMU_RESERVED_VA=0x7fff0000
  patience=4
fi
# No Mono or Gecko installer and no menu entries; under qemu no crash debugger either: Wine would start
# winedbg for a background process that crashed there, and winedbg hangs under qemu, keeping the session
# (and the waits below) alive.
overrides="mscoree,mshtml=;winemenubuilder.exe=d"
[ "$patience" = 1 ] || overrides+=";winedbg.exe=d"
export WINEARCH=$arch WINEPREFIX=$PWD/$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=$overrides
exe=$PWD/$build/boxview.exe

on_desktop=0
[ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 && on_desktop=1
[ "$on_desktop" = 1 ] || ensure_packages $DISPLAY_PACKAGES
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX (once; this takes a minute)."
  boot=("$loader" wineboot -i)
  [ "$on_desktop" = 1 ] || boot=(tests/lib/with-xvfb -- "${boot[@]}")
  "${boot[@]}" >/dev/null 2>&1
  timeout $((120 * patience)) /usr/lib/wine/wineserver -w || /usr/lib/wine/wineserver -k
fi

if [ "$on_desktop" = 1 ]; then
  status=0
  "$loader" "$exe" || status=$?
  # Wine's helpers end before the emulator's entry goes away.
  timeout $((30 * patience)) /usr/lib/wine/wineserver -w || /usr/lib/wine/wineserver -k
  exit "$status"
fi
echo "No display reachable: running boxview.exe for a moment on a virtual display."
picture=$PWD/boxview-windows.png
# Wine's helpers end before the virtual display (and the emulator's entry) go away.
# shellcheck disable=SC2016 # expanded by the inner shell, from its arguments
tests/lib/with-xvfb --wm -- bash -c '
  status=0
  scripts/capture-window "$1" "$2" -- "$3" "$4" || status=$?
  timeout "$5" /usr/lib/wine/wineserver -w || /usr/lib/wine/wineserver -k
  exit "$status"' _ "$picture" $((120 * patience)) "$loader" "$exe" $((30 * patience))
echo "Picture of the window: $picture"
