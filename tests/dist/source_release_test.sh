#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The source release made by cpack: tarnok-VERSION.tar.xz holds the source under
# tarnok-VERSION/, the files a clean clone has (with new ones not yet committed) and
# nothing else: no git data, no build folder, no saved game.
# usage: source_release_test.sh SOURCE_DIR BUILD_DIR WORK_DIR VERSION
set -euo pipefail
src="$1"
build="$2"
work="$3"
version="$4"

rm -rf "$work" && mkdir -p "$work"
cpack --config "$build/CPackSourceConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
tarball="$work/tarnok-$version.tar.xz"
[ -f "$tarball" ] || { echo "FAIL: no $tarball; cpack made: $(ls "$work")" >&2; exit 1; }

tar -tJf "$tarball" | grep -v '/$' | LC_ALL=C sort >"$work/contents.txt"
if grep -v "^tarnok-$version/" "$work/contents.txt" >"$work/outside.txt"; then
  echo "FAIL: files outside tarnok-$version/:" >&2
  head "$work/outside.txt" >&2
  exit 1
fi
sed "s|^tarnok-$version/||" "$work/contents.txt" >"$work/files.txt"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files --cached --others --exclude-standard |
     while IFS= read -r f; do [ -e "$f" ] && echo "$f"; done) | LC_ALL=C sort >"$work/expected.txt"
  diff "$work/expected.txt" "$work/files.txt" >"$work/files.diff" ||
    { echo "FAIL: the release differs from the source's files (< source, > release):" >&2; cat "$work/files.diff" >&2; exit 1; }
else
  for f in CMakeLists.txt LICENSE NEWS.md README.md test.sh; do
    grep -qx "$f" "$work/files.txt" || { echo "FAIL: no $f in the release" >&2; exit 1; }
  done
  if grep -E '^(build[^/]*|\.git)/|\.sav$' "$work/files.txt" >"$work/stray.txt"; then
    echo "FAIL: build or git files in the release:" >&2
    head "$work/stray.txt" >&2
    exit 1
  fi
fi
echo "$tarball: $(wc -l <"$work/files.txt") files"
