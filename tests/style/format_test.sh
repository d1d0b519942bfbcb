#!/bin/bash
# The C and C++ sources are laid out as the tree's .clang-format says: clang-format would change nothing.
#   format_test.sh SOURCE_DIR
# Files that keep a layout of their own say so themselves (clang-format off/on around tables, a
# .clang-format with DisableFormat in a folder of mirrored headers).
set -u
source=$1
cd "$source" || exit 1
command -v clang-format >/dev/null || { echo "FAIL: no clang-format here (./test installs it)"; exit 1; }
if git -c safe.directory='*' rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git -c safe.directory='*' ls-files -- '*.c' '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
[ "${#files[@]}" -gt 0 ] || { echo "FAIL: no C or C++ sources under $source"; exit 1; }
unformatted=()
for file in "${files[@]}"; do
  clang-format --style=file --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ "${#unformatted[@]}" -gt 0 ]; then
  echo "FAIL: ${#unformatted[@]} files are not laid out as .clang-format says (clang-format -i FILE lays them out):"
  for file in "${unformatted[@]}"; do
    echo "--- $file"
    clang-format --style=file "$file" | diff -u "$file" - | head -n 20
  done
  exit 1
fi
echo "${#files[@]} files laid out as .clang-format says"
