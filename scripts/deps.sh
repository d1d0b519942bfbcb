# Debian packages the project needs, and the one function that installs the missing ones.
# Sourced by ./run and ./test.

BUILD_PACKAGES="cmake g++ make pkg-config libx11-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0"
# `cpack -G DEB` finds the package's dependencies with dpkg-shlibdeps (dpkg-dev), which needs file.
BUILD_PACKAGES="$BUILD_PACKAGES dpkg-dev file"
# A virtual display with a window manager, and the tools the tests drive it with.
DISPLAY_PACKAGES="xvfb xauth openbox wmctrl xdotool x11-utils x11-xserver-utils imagemagick xfonts-base"
TEST_PACKAGES="$DISPLAY_PACKAGES python3 libgtest-dev apitrace valgrind"
# The desktop entry's validator, and librsvg to render the icon's drawing (also for scripts/make-icons).
TEST_PACKAGES="$TEST_PACKAGES desktop-file-utils librsvg2-bin"
# The 32-bit Windows build and Wine to run it. wine32 brings Mesa's 32-bit driver only as recommended
# packages, so these are installed with their recommendations. A kernel without 32-bit support cannot
# start 32-bit Wine: there the Windows tests run a 64-bit build under wine64 (tests/windows/wine-arch).
WINDOWS_PACKAGES="g++-mingw-w64-i686 wine wine32:i386 apitrace-tracers:i386 g++-mingw-w64-x86-64 wine64"

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || printf '%s ' "$p"
  done
}

# ensure_packages [--with-recommends] PACKAGE...: installs what is missing, as root; otherwise names it.
ensure_packages() {
  local recommends=--no-install-recommends
  if [ "${1:-}" = --with-recommends ]; then recommends=; shift; fi
  local missing
  missing=$(missing_packages "$@")
  [ -n "$missing" ] || return 0
  if [ "$(id -u)" != 0 ]; then
    echo "boxview needs these Debian packages: $missing" >&2
    echo "Install them as root (sudo apt-get install $missing) and run this again." >&2
    exit 1
  fi
  echo "Installing: $missing"
  case "$missing" in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386 ;;
  esac
  if [ -z "${BOXVIEW_APT_UPDATED:-}" ]; then
    apt-get update -qq || { echo "apt-get update failed" >&2; exit 1; }
    export BOXVIEW_APT_UPDATED=1
  fi
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $recommends $missing >/dev/null \
    || { echo "apt-get install failed for: $missing" >&2; exit 1; }
}
