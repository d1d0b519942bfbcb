#!/usr/bin/env bash
# ./run --windows: installs what is missing, cross-compiles the 32-bit Windows build (build-win32/boxview.exe)
# and runs it under Wine, in a Wine prefix of its own beside the build. On a desktop the window opens and
# the program runs until it is closed. Without a reachable display it runs for a moment on a virtual one
# with a window manager; the picture of its window is saved as boxview-windows.png.
# Where the kernel cannot run 32-bit programs (so 32-bit Wine cannot start), the 64-bit build of the same
# sources (build-win64/boxview.exe) runs under 64-bit Wine instead, and a note says so.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh

ensure_packages $BUILD_PACKAGES
ensure_packages --with-recommends $WINDOWS_PACKAGES

# cross_build DIR TOOLCHAIN: configures and builds boxview.exe in DIR.
cross_build() {
  # The toolchain file counts only when the build directory is new (CMake warns about it otherwise).
  if [ -f "$1/CMakeCache.txt" ]; then cmake "$1" >/dev/null; else cmake -S . -B "$1" -DCMAKE_TOOLCHAIN_FILE="cmake/$2" >/dev/null; fi
  cmake --build "$1" --target boxview -j"$(nproc)"
}

cross_build build-win32 mingw-i686.cmake
arch=$(tests/windows/wine-arch) || { echo "Wine does not start on this machine" >&2; exit 1; }
build=build-win32 loader=/usr/lib/wine/wine
if [ "$arch" = win64 ]; then
  echo "This kernel does not run 32-bit programs, so 32-bit Wine cannot start here: running the 64-bit" \
       "build of the same sources (build-win64/boxview.exe) under 64-bit Wine instead." >&2
  cross_build build-win64 mingw-x86_64.cmake
  build=build-win64 loader=/usr/lib/wine/wine64
fi
export WINEARCH=$arch WINEPREFIX=$PWD/$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exe=$PWD/$build/boxview.exe

# Runs on the virtual display (through tests/lib/with-xvfb): waits for the first frame, saves the window
# with its frame, closes it politely and checks the exit code. Every wait has a limit.
capture() {
  local picture=$1 id= pid frame status
  local deadline=$((SECONDS + 120))
  "$loader" "$exe" &
  pid=$!
  until id=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n1) && [ -n "$id" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "boxview.exe ended before its window appeared" >&2; return 1; }
    [ $SECONDS -lt $deadline ] || { echo "boxview.exe's window did not appear" >&2; kill "$pid"; return 1; }
    sleep 0.1
  done
  # The first frame is there once the client area holds more than its background colour.
  until [ "$(import -window "$id" png:- 2>/dev/null | convert - -format '%k' info: 2>/dev/null)" -ge 3 ] 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || { echo "boxview.exe drew no picture" >&2; kill "$pid"; return 1; }
    sleep 0.1
  done
  frame=$(xwininfo -id "$id" -tree | awk '/Parent window id/ { print $4 }')
  [ "$(xwininfo -id "$frame" | awk '/Map State/ { print $3 }')" = IsViewable ] || frame=$id
  import -window "$frame" "png:$picture"
  wmctrl -c Form1
  status=0
  wait "$pid" || status=$?
  timeout 30 /usr/lib/wine/wineserver -w || true
  [ "$status" = 0 ] || { echo "boxview.exe ended with exit code $status" >&2; return 1; }
}

on_desktop=0
[ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 && on_desktop=1
[ "$on_desktop" = 1 ] || ensure_packages $DISPLAY_PACKAGES
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix $WINEPREFIX (once; this takes a minute)."
  boot=("$loader" wineboot -i)
  [ "$on_desktop" = 1 ] || boot=(tests/lib/with-xvfb -- "${boot[@]}")
  "${boot[@]}" >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
fi

if [ "$on_desktop" = 1 ]; then
  exec "$loader" "$exe"
fi
echo "No display reachable: running boxview.exe for a moment on a virtual display."
picture=$PWD/boxview-windows.png
tests/lib/with-xvfb --wm -- bash -c "$(declare -f capture); loader=$loader exe='$exe'; capture '$picture'"
echo "Picture of the window: $picture"
