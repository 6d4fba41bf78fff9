#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the licence line at the top of each of the project's own source, script and CMake
# files that lacks it: line 1, or line 2 after a "#!" line; the file's one-line description
# stays right after it. Safe to run again (after a merge, say): a file that has the line is
# left as it is. --check lists the files without it and fails if there are any.
# usage: scripts/spdx_headers.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
check=no
[ "${1:-}" = "--check" ] && check=yes

tag='SPDX-License-Identifier: MIT'

# The comment that holds the line, by the kind of file; nothing for files it does not fit
# (data, kept screens, generated tables, documents).
comment_for() {
  case "$1" in
    *.cpp | *.h | *.js) echo "// $tag" ;;
    *.css) echo "/* $tag */" ;;
    *.sh | *.cmake | */CMakeLists.txt | CMakeLists.txt | .ci/run) echo "# $tag" ;;
    *) return 1 ;;
  esac
}

missing=0
while IFS= read -r -d '' f; do
  [ -f "$f" ] && [ ! -L "$f" ] || continue
  line="$(comment_for "$f")" || continue
  # Already there, in the first two lines.
  head -n 2 "$f" | grep -qF "$tag" && continue
  if [ "$check" = yes ]; then
    echo "$f"
    missing=$((missing + 1))
    continue
  fi
  tmp="$(mktemp "$f.XXXXXX")"
  if head -n 1 "$f" | grep -q '^#!'; then
    { head -n 1 "$f"; echo "$line"; tail -n +2 "$f"; } >"$tmp"
  else
    { echo "$line"; cat "$f"; } >"$tmp"
  fi
  chmod --reference="$f" "$tmp"
  mv "$tmp" "$f"
done < <(git ls-files -z)

if [ "$check" = yes ] && [ "$missing" -gt 0 ]; then
  echo "$missing files have no '$tag' line" >&2
  exit 1
fi
