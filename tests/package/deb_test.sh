#!/usr/bin/env bash
# `cpack -G DEB` makes boxview_<version>_<arch>.deb, version project(VERSION), holding exactly the
# executable, the desktop entry, the two icons, the AppStream metadata, the manual page, the copyright and
# the changelog; Debian's checker (lintian) finds no error and no warning in it, appstreamcli accepts its
# metadata, its Depends names the Debian package of every shared library the executable needs, as dpkg
# itself reports it, and its Recommends those of the libraries it loads itself when a run needs them (on
# Wayland, or to measure the form's font at another resolution).
#   deb_test.sh CPACK CPACK_CONFIG BUILT_EXECUTABLE SOURCE_DIR [ARCH DYNAMIC_LOADER]
# ARCH and DYNAMIC_LOADER for a cross build's package (arm64, /lib/ld-linux-aarch64.so.1): the Debian
# architecture it is for, and the loader that resolves the executable's libraries in place of ldd (run
# through the emulator).
set -u
cpack=$1 config=$2 exe=$3 source=$4 arch=${5:-$(dpkg --print-architecture)} loader=${6:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cpack" --config "$config" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$work" -maxdepth 1 -name '*.deb')
version=$(sed -n 's/^project(boxview VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || fail "no project(boxview VERSION ...) in CMakeLists.txt"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version), not $version"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "the package is for $(dpkg-deb -f "$deb" Architecture), not $arch"
[ "$(basename "$deb")" = "boxview_${version}_$arch.deb" ] \
  || fail "the package is called '$(basename "$deb")', not boxview_<version>_<arch>.deb"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected="./usr/bin/boxview
./usr/share/applications/boxview.desktop
./usr/share/doc/boxview/changelog.gz
./usr/share/doc/boxview/copyright
./usr/share/icons/hicolor/48x48/apps/boxview.png
./usr/share/icons/hicolor/scalable/apps/boxview.svg
./usr/share/man/man1/boxview.1.gz
./usr/share/metainfo/boxview.metainfo.xml"
[ "$files" = "$expected" ] || fail "the package holds
$files
expected
$expected"

dpkg-deb -x "$deb" "$work/root"
for file in applications/boxview.desktop icons/hicolor/48x48/apps/boxview.png icons/hicolor/scalable/apps/boxview.svg \
            metainfo/boxview.metainfo.xml doc/boxview/copyright; do
  from=${file#applications/}
  from=${from#doc/boxview/}
  [ "$from" = copyright ] && from=doc/copyright
  cmp -s "$work/root/usr/share/$file" "$source/share/$from" || fail "the packaged $file is not the source tree's share/$from"
done
zcat "$work/root/usr/share/man/man1/boxview.1.gz" | cmp -s - "$source/share/man/boxview.1" \
  || fail "the packaged manual page is not share/man/boxview.1"
desktop-file-validate "$work/root/usr/share/applications/boxview.desktop" || fail "desktop-file-validate rejects the packaged entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/boxview.metainfo.xml" \
  || fail "appstreamcli rejects the packaged AppStream metadata"
# The changelog's latest entry is this version, as Debian's own parser reads it.
zcat "$work/root/usr/share/doc/boxview/changelog.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] || fail "the changelog's latest entry is not $version"
# Every error and warning of lintian fails; its informational tags are printed.
# lintian leaves its ELF index files in TMPDIR: they go with the work folder.
TMPDIR=$work lintian --fail-on error,warning --display-info "$deb" || fail "lintian finds errors or warnings in the package"
for field in Maintainer Description; do
  [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "the package has no $field"
done
# The project has no web site: no Homepage, and no address that does not exist in what the package holds.
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "the package names a homepage: $(dpkg-deb -f "$deb" Homepage)"
dpkg-deb -e "$deb" "$work/control"
zcat "$work/root/usr/share/doc/boxview/changelog.gz" "$work/root/usr/share/man/man1/boxview.1.gz" >"$work/unpacked.txt"
"$(dirname "$0")/addresses.py" "$work/control" "$work/root" "$work/unpacked.txt" \
  || fail "the package names addresses that do not exist"

# Every library the executable names (NEEDED), as the dynamic loader resolves it, is owned by a Debian
# package, and that package must be among the dependencies.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=" $(echo "$depends" | tr ',|' '\n\n' | awk '{ print $1 }' | tr '\n' ' ') "
# owner_of PATH: the package owning a library file, whichever side of the /usr merge dpkg has it on.
owner_of() {
  local real candidate
  real=$(realpath "$1")
  for candidate in "$1" "$real" "${1#/usr}" "${real#/usr}" "/usr${1#/usr}" "/usr${real#/usr}"; do
    dpkg -S "$candidate" 2>/dev/null | head -n1 | cut -d: -f1 | grep . && return 0
  done
  return 1
}
if [ -n "$loader" ]; then resolved=$("$loader" --list "$exe"); else resolved=$(ldd "$exe"); fi
needed=$(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf found no NEEDED library in $exe"
for library in $needed; do
  path=$(echo "$resolved" | awk -v l="$library" '$1 == l && $2 == "=>" { print $3 }')
  [ -n "$path" ] || fail "ldd does not resolve $library"
  owner=$(owner_of "$path") || fail "no Debian package owns $library ($path)"
  case "$names" in *" $owner "*) ;; *) fail "$library comes from $owner, which Depends does not name" ;; esac
done
case "$names" in *" libx11-6 "*) ;; *) fail "Depends does not name libx11-6" ;; esac

# The libraries the executable loads itself when a run needs them (the sonames among its strings) come from
# packages Recommends names, and Depends does not: a run on X11 at the form's own resolution needs none.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
recommended=" $(echo "$recommends" | tr ',|' '\n\n' | awk '{ print $1 }' | tr '\n' ' ') "
loaded=$(comm -23 <(strings -a "$exe" | grep -xE 'lib[[:alnum:]_.+-]+\.so\.[0-9]+' | sort -u) <(sort -u <<<"$needed"))
libdir=$(dirname "$(echo "$resolved" | awk '$1 == "libc.so.6" { print $3 }')")
for library in libwayland-client.so.0 libEGL.so.1 libdecor-0.so.0 libpangocairo-1.0.so.0 libfontconfig.so.1 \
               libfreetype.so.6; do
  grep -qx "$library" <<<"$loaded" || fail "the executable does not name $library among the libraries it loads"
done
for library in $loaded; do
  path=$libdir/$library
  [ -e "$path" ] || fail "$library, which the executable loads, is not in $libdir"
  owner=$(owner_of "$path") || fail "no Debian package owns $library ($path)"
  case "$recommended" in *" $owner "*) ;; *) fail "$library comes from $owner, which Recommends does not name" ;; esac
  case "$names" in *" $owner "*) fail "Depends names $owner ($library), which not every run needs" ;; esac
done
