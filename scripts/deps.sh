# Debian packages the project needs, and the functions that install the missing ones.
# Sourced by ./run, ./test and the scripts in scripts/.

BUILD_PACKAGES="cmake g++ make pkg-config libx11-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri libglx-mesa0"
# The resolution rule measures the font fontconfig gives for the form's font with FreeType; DejaVu is
# what Debian gives for it.
BUILD_PACKAGES="$BUILD_PACKAGES libfontconfig-dev libfreetype-dev fonts-dejavu-core"
# The Wayland backend: the client library and its scanner, the protocols, EGL (Mesa's), xkbcommon for the
# keymap, libdecor (and its cairo plugin, loaded at run time) for the frame, pango and cairo for the
# message box.
BUILD_PACKAGES="$BUILD_PACKAGES libwayland-dev libwayland-bin wayland-protocols libwayland-egl1 libegl-dev
  libegl-mesa0 libxkbcommon-dev libdecor-0-dev libdecor-0-plugin-1-cairo libpango1.0-dev libcairo2-dev"
# The browser build's OpenGL 1.1 layer, built natively and tested against Mesa's OpenGL: the OpenGL ES
# 2.0 headers; EGL and Mesa's drivers are listed above.
BUILD_PACKAGES="$BUILD_PACKAGES libgles-dev"
# `cpack -G DEB` finds the package's dependencies with dpkg-shlibdeps (dpkg-dev), which needs file.
BUILD_PACKAGES="$BUILD_PACKAGES dpkg-dev file"
# A virtual display with a window manager, and the tools the tests drive it with.
DISPLAY_PACKAGES="xvfb xauth openbox wmctrl xdotool x11-utils x11-xserver-utils imagemagick xfonts-base"
TEST_PACKAGES="$DISPLAY_PACKAGES python3 libgtest-dev apitrace valgrind"
# The desktop entry's validator, and librsvg to render the icon's drawing (also for scripts/make-icons).
TEST_PACKAGES="$TEST_PACKAGES desktop-file-utils librsvg2-bin"
# Other window managers (frames without _NET_FRAME_EXTENTS, frames known only after the map), and Xft to
# measure text heights the way X11 programs do.
TEST_PACKAGES="$TEST_PACKAGES twm fluxbox libxft-dev"
# fc-match names the font fontconfig gives for a family, which a test then sets its own text in.
TEST_PACKAGES="$TEST_PACKAGES fontconfig"
# A program that does not end when it should is shown with a backtrace of each of its threads.
TEST_PACKAGES="$TEST_PACKAGES gdb"
# The sources' layout is checked with the tree's .clang-format.
TEST_PACKAGES="$TEST_PACKAGES clang-format"
# Headless Wayland compositors, and the tools that type into them and take screenshots.
TEST_PACKAGES="$TEST_PACKAGES weston sway wtype grim"
# Releases (scripts/release) and their checks: makensis for the Windows installer, Debian's package
# checker, AppStream's validator, a reader of the executable's version resource, and diffoscope to show
# where two builds differ, and git, whose last commit dates every artifact. ./test checks every artifact, so
# it needs them too.
RELEASE_PACKAGES="nsis lintian appstream python3-pefile diffoscope-minimal git"
TEST_PACKAGES="$TEST_PACKAGES $RELEASE_PACKAGES"
# The web page: Debian's emscripten (its JavaScript tools come with it, node-acorn among them) builds it;
# ./run --web serves it with Python's web server and, without a display, shows it in headless Chromium.
WEB_PACKAGES="emscripten cmake make python3 chromium"
# The page's tests drive Chromium through the DevTools protocol from Python and compare its pictures with
# ImageMagick (listed above).
TEST_PACKAGES="$TEST_PACKAGES $WEB_PACKAGES"
# The Windows builds (the 32-bit program and its 64-bit twin) and 64-bit Wine.
WINDOWS_PACKAGES="g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine64"
# 32-bit Wine and the 32-bit apitrace tracers. wine32 brings Mesa's 32-bit driver only as recommended
# packages, so the Windows packages are installed with their recommendations.
WINDOWS_I386_PACKAGES="wine32:i386 apitrace-tracers:i386"
# qemu's user-mode emulator runs 32-bit x86 programs where the kernel does not, and ARM64 ones, through
# binfmt_misc, which may have to be mounted first (scripts/emulator-binfmt).
EMULATOR_PACKAGES="qemu-user mount"
# The ARM64 build (cmake/aarch64-linux-gnu.cmake; scripts/release packs it): Debian's cross compiler and
# the arm64 builds of the development packages above (multiarch).
ARM64_BUILD_PACKAGES="g++-aarch64-linux-gnu libx11-dev:arm64 libgl-dev:arm64 libglu1-mesa-dev:arm64
  libfontconfig-dev:arm64 libfreetype-dev:arm64 libwayland-dev:arm64 libegl-dev:arm64 libxkbcommon-dev:arm64
  libdecor-0-dev:arm64 libpango1.0-dev:arm64 libcairo2-dev:arm64"
# Its tests run it through qemu-aarch64 with Mesa's arm64 drivers and the arm64 libraries it loads, and
# trace its call stream with apitrace's arm64 tracers.
ARM64_PACKAGES="$ARM64_BUILD_PACKAGES libgl1-mesa-dri:arm64 libglx-mesa0:arm64 libegl-mesa0:arm64
  libwayland-egl1:arm64 libdecor-0-plugin-1-cairo:arm64 apitrace-tracers:arm64"
# scripts/fresh-system-check builds a bare Debian root with it.
FRESH_CHECK_PACKAGES="mmdebstrap git"
# scripts/render-architecture draws docs/architecture.svg from docs/architecture.dot with it.
DOCS_PACKAGES="graphviz"

missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || printf '%s ' "$p"
  done
}

# Prints the Windows packages for this machine: the 32-bit ones only on x86-64, where 32-bit programs
# run natively or through qemu (which is then listed too).
windows_packages() {
  local packages=$WINDOWS_PACKAGES
  if [ "$(dpkg --print-architecture)" = amd64 ]; then
    packages+=" $WINDOWS_I386_PACKAGES"
    [ "$("$(dirname "${BASH_SOURCE[0]}")/i386-binfmt" mode)" = native ] \
      || packages+=" $EMULATOR_PACKAGES"
  fi
  echo "$packages"
}

# Prints the ARM64 packages for this machine: on x86-64, where the tests run the ARM64 build through qemu
# (which is then listed too); none elsewhere.
arm64_packages() {
  [ "$(dpkg --print-architecture)" = amd64 ] || return 0
  echo "$ARM64_PACKAGES $EMULATOR_PACKAGES"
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
  # apt knows a new architecture's packages only after the next update.
  local arch
  for arch in $(grep -o ':[a-z0-9]*' <<<"$missing" | sort -u); do
    arch=${arch#:}
    if [ "$arch" != "$(dpkg --print-architecture)" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      dpkg --add-architecture "$arch"
      BOXVIEW_APT_UPDATED=
    fi
  done
  # Another install (a second checkout's ./test, the desktop's updater) may hold apt's lock: wait for it.
  local lock_wait=(-o DPkg::Lock::Timeout=900)
  if [ -z "${BOXVIEW_APT_UPDATED:-}" ]; then
    apt-get "${lock_wait[@]}" update -qq || { echo "apt-get update failed" >&2; exit 1; }
    export BOXVIEW_APT_UPDATED=1
  fi
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive apt-get "${lock_wait[@]}" install -y -qq $recommends $missing >/dev/null \
    || { echo "apt-get install failed for: $missing" >&2; exit 1; }
}
