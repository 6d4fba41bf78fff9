#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The source release (dist/source_release.cmake), made from a clone of the source with a
# file changed and one added but not committed: it holds the commit's files alone under
# tarnok-VERSION/, and the commit's time beside them; members sorted by name, owned by
# root, 0644 or 0755 as git has them, all dated by the commit. Out of git (an unpacked
# release), the folder's files but its build folders. The copyright file's patterns all
# name files of the release.
# usage: source_release_test.sh SOURCE_DIR WORK_DIR VERSION -D NAME=... -D RELEASE_DATE=...
set -euo pipefail
src="$1"
work="$2"
version="$3"
shift 3
release_args=("$@")
top="tarnok-$version"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$work" && mkdir -p "$work"
if [ -e "$src/.git" ]; then
  git clone --quiet --no-local "$src" "$work/clone"
  from="$work/clone"
  marker="a line not committed, $$"
  echo "$marker" >>"$from/README.md"
  echo "$marker" >"$from/scratch-notes.txt"
  (cd "$from" && git ls-files -s) | awk '{print ($1 == "100755" ? "-rwxr-xr-x" : "-rw-r--r--"), $4}' |
    LC_ALL=C sort -k2 >"$work/expected.txt"
  epoch="$(git -C "$from" log -1 --format=%ct)"
else
  from="$src"
  epoch=""
fi
cmake -D SOURCE_DIR="$from" -D WORK_DIR="$work" "${release_args[@]}" -P "$src/dist/source_release.cmake" \
  >"$work/release.log" 2>&1 || { cat "$work/release.log" >&2; exit 1; }
tarball="$work/$top.tar.xz"
[ -f "$tarball" ] || { echo "FAIL: no $tarball" >&2; exit 1; }

tar -tvJf "$tarball" --full-time >"$work/listing.txt"
awk '{print $6}' "$work/listing.txt" >"$work/names.txt"
grep -v "^$top/" "$work/names.txt" >"$work/outside.txt" && fail "members outside $top/: $(head "$work/outside.txt")"
# By name within each folder, a folder's members right after it: a sort in which "/" comes first.
sed 's|/|\x01|g' "$work/names.txt" | LC_ALL=C sort | sed 's|\x01|/|g' | diff - "$work/names.txt" >"$work/order.diff" ||
  fail "members not in order of their names (< sorted, > release): $(head -20 "$work/order.diff")"
awk '$2 != "root/root"' "$work/listing.txt" | grep . >"$work/odd.txt" && fail "members not root's: $(head "$work/odd.txt")"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' "$work/listing.txt" | grep . >"$work/odd.txt" &&
  fail "folders not 0755: $(head "$work/odd.txt")"
stamp="$(tar -xOJf "$tarball" "$top/dist/source_date_epoch")"
[ "$(awk '{print $4, $5}' "$work/listing.txt" | sort -u | wc -l)" -eq 1 ] ||
  fail "members of different times: $(awk '{print $4, $5}' "$work/listing.txt" | sort -u | head -3)"

if [ -n "$epoch" ]; then
  [ "$stamp" = "$epoch" ] || fail "dist/source_date_epoch holds $stamp, the commit's time is $epoch"
  [ "$(date -u -d "@$epoch" '+%F %T')" = "$(awk 'NR == 1 {print $4, $5}' "$work/listing.txt")" ] ||
    fail "members dated $(awk 'NR == 1 {print $4, $5}' "$work/listing.txt"), not by the commit"
  # The commit's files with git's modes, and the time file, nothing else (no scratch file).
  { cat "$work/expected.txt"; echo "-rw-r--r-- dist/source_date_epoch"; } | LC_ALL=C sort -k2 >"$work/expected-all.txt"
  awk '$1 !~ /^d/ {print $1, $6}' "$work/listing.txt" | sed "s| $top/| |" | LC_ALL=C sort -k2 >"$work/got.txt"
  diff "$work/expected-all.txt" "$work/got.txt" >"$work/files.diff" ||
    fail "the release differs from the commit's files (< commit, > release): $(head -20 "$work/files.diff")"
  tar -xOJf "$tarball" "$top/README.md" | grep -qF "$marker" && fail "the release holds a change not committed"
else
  for f in CMakeLists.txt LICENSE NEWS.md README.md test.sh; do
    grep -qx "$top/$f" "$work/names.txt" || fail "no $f in the release"
  done
  grep -E "^$top/(build[^/]*|\.git)/|\.sav$" "$work/names.txt" >"$work/stray.txt" &&
    fail "build or git files in the release: $(head "$work/stray.txt")"
fi

# Each Files: pattern of the copyright file names some file of the release.
sed "s|^$top/||" "$work/names.txt" >"$work/files.txt"
sed -n 's/^Files: //p' "$src/dist/copyright" | tr ' ' '\n' | grep . | while read -r pattern; do
  regex="^$(printf '%s' "$pattern" | sed 's/[.[\^$+]/\\&/g; s/\*/.*/g; s/?/./g')$"
  grep -qE "$regex" "$work/files.txt" || echo "$pattern"
done >"$work/unmatched.txt"
[ ! -s "$work/unmatched.txt" ] || fail "the copyright file names files the source does not have: $(cat "$work/unmatched.txt")"

[ "$failures" -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "$tarball: $(grep -vc '/$' "$work/names.txt") files, all checks passed"
