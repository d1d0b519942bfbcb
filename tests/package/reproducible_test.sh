#!/bin/bash
# Two builds of the same sources, in different folders, at different times, with a different time zone,
# locale and umask, make the same bytes: the Debian package (on x86-64 the ARM64 one too), boxview.exe, the
# Windows installer, the portable zip and the web page's zip. Only what those artifacts need is built (the
# program for Linux, for ARM64 on x86-64, for 32-bit Windows and for the browser). Each artifact carries the
# same version.
# Where the bytes differ, cmp names the first difference and diffoscope shows what differs.
#   reproducible_test.sh SOURCE_DIR
set -u
source_dir=$1
. "$(dirname "$0")/../lib/wait.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The commit's time is the release date of both builds (scripts/release does the same).
SOURCE_DATE_EPOCH=$(git -c safe.directory='*' -C "$source_dir" log -1 --format=%ct) || fail "$source_dir is not a git checkout"
export SOURCE_DATE_EPOCH

# copy_sources DIR: the files of the checkout as they are now (tracked and new, not ignored).
copy_sources() {
  mkdir -p "$1"
  git -c safe.directory='*' -C "$source_dir" ls-files -z --cached --others --exclude-standard \
    | while IFS= read -r -d '' file; do [ -e "$source_dir/$file" ] && printf '%s\0' "$file"; done \
    | (cd "$source_dir" && xargs -0 cp -P --parents -t "$1")
}

# build DIR: copies the sources to DIR/boxview-source and runs scripts/release there; the artifacts are in
# DIR/boxview-source/dist, the build trees in DIR/boxview-source/build-release.
build() {
  local src=$1/boxview-source
  copy_sources "$src"
  "$src/scripts/release" >"$1/log" 2>&1 || { tail -n 30 "$1/log" >&2; fail "scripts/release in $src failed"; }
}

(umask 022 && TZ=UTC LC_ALL=C.UTF-8 build "$work/first") || exit 1
sleep 2
(umask 002 && TZ=Pacific/Auckland LC_ALL=C build "$work/second/elsewhere") || exit 1

first=$work/first/boxview-source second=$work/second/elsewhere/boxview-source
artifacts=$(cd "$first/dist" && ls)
[ "$artifacts" = "$(cd "$second/dist" && ls)" ] || fail "the builds made different files: $(ls "$first/dist") and $(ls "$second/dist")"
kinds=("*_$(dpkg --print-architecture).deb" '*-setup.exe' '*-win32.zip' '*-web.zip' SHA256SUMS)
# On x86-64 the release packs the ARM64 build too.
[ "$(dpkg --print-architecture)" != amd64 ] || kinds+=('*_arm64.deb')
for kind in "${kinds[@]}"; do
  # shellcheck disable=SC2086 # the pattern is meant to match
  [ -n "$(cd "$first/dist" && ls $kind 2>/dev/null)" ] || fail "the build made no $kind"
done
(cd "$first/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the artifacts"

# The version: the package's own, in every file name, and in the page's <meta name="version">.
version=$(dpkg-deb -f "$(ls "$first"/dist/*_"$(dpkg --print-architecture)".deb)" Version) \
  || fail "dpkg-deb cannot read the package's version"
names=("boxview-$version-win32-setup.exe" "boxview-$version-win32.zip" "boxview-$version-web.zip")
[ "$(dpkg --print-architecture)" != amd64 ] || names+=("boxview_${version}_arm64.deb")
for name in "${names[@]}"; do
  [ -e "$first/dist/$name" ] || fail "no $name for the package's version $version (dist: $(ls "$first/dist"))"
done
page_version=$(python3 -c 'import re, sys, zipfile
page = zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]).decode()
print(*re.findall(r"<meta name=\"version\" content=\"([^\"]*)\">", page))' \
  "$first/dist/boxview-$version-web.zip" "boxview-$version-web/boxview.html") || fail "cannot read the page from the web zip"
[ "$page_version" = "$version" ] || fail "the page says version '$page_version', the package $version"

# Each zip holds its program, the licence and a README; the web page's README says how to serve it.
zip_holds() {
  python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$1"
}
web=boxview-$version-web win32=boxview-$version-win32
expected="$web/LICENSE.txt $web/README.txt $web/boxview.html $web/boxview.js $web/boxview.wasm"
[ "$(zip_holds "$first/dist/$web.zip")" = "$expected" ] \
  || fail "$web.zip holds $(zip_holds "$first/dist/$web.zip"), expected $expected"
expected="$win32/LICENSE.txt $win32/README.txt $win32/boxview.exe"
[ "$(zip_holds "$first/dist/$win32.zip")" = "$expected" ] \
  || fail "$win32.zip holds $(zip_holds "$first/dist/$win32.zip"), expected $expected"
for zip in "$web" "$win32"; do
  python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' \
    "$first/dist/$zip.zip" "$zip/LICENSE.txt" | tr -d '\r' | cmp -s - "$source_dir/LICENSE" \
    || fail "the LICENSE.txt of $zip.zip is not LICENSE"
done
python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' \
  "$first/dist/$web.zip" "$web/README.txt" | grep -q "http.server" \
  || fail "the README of $web.zip does not say how to serve the page"
"$(dirname "$0")/addresses.py" "$first/dist" || fail "the artifacts name addresses that do not exist"

# Everything in dist/, and the executables as linked, before cpack strips them.
different=0
while IFS= read -r artifact; do
  if cmp "$first/$artifact" "$second/$artifact" >"$work/cmp" 2>&1; then
    echo "same bytes: $artifact ($(stat -c %s "$first/$artifact") bytes, sha256 $(sha256sum <"$first/$artifact" | cut -c1-16)...)"
  else
    different=1
    echo "DIFFERENT: $artifact: $(cat "$work/cmp")" >&2
    diffoscope --text - "$first/$artifact" "$second/$artifact" 2>/dev/null | head -n 200 >&2
  fi
done <<<"$(sed 's|^|dist/|' <<<"$artifacts"; echo build-release/win32/boxview.exe; echo build-release/linux/boxview
          [ ! -e "$first/build-release/arm64/boxview" ] || echo build-release/arm64/boxview)"
[ "$different" = 0 ] || fail "two builds of the same sources differ"
