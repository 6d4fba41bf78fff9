#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package built from two copies of the source in folders of different names
# and depths, at the same time: the two .deb files are the same bytes.
# usage: reproducible_test.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
src="$1"
work="$2"
version="$3"

rm -rf "$work" && mkdir -p "$work"
copies=("$work/a/tarnok" "$work/second-folder/deeper/tarnok-$version")

# A clean clone when the source is a git checkout with nothing uncommitted (dated by its
# last commit); else the files a clone would have, as they stand: git's list with new files
# not yet committed, or, out of git, all but the build folders (dated by the release).
copy_source() {
  mkdir -p "$(dirname "$1")"
  if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    if [ -z "$(git -C "$src" status --porcelain)" ]; then
      git clone --quiet --no-local "$src" "$1"
      return
    fi
    mkdir -p "$1"
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
       tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -C "$1" -xf -
  else
    mkdir -p "$1"
    tar -C "$src" --anchored --exclude='./build*' -cf - . | tar -C "$1" -xf -
  fi
}

# Only what the package holds is built: no tests, no benchmarks.
jobs=$(( ($(nproc) + 1) / 2 ))
build_package() {
  cmake -S "$1" -B "$1/build" -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF -DWARNINGS_AS_ERRORS=ON &&
    cmake --build "$1/build" -j"$jobs" &&
    (cd "$1/build" && cpack -G DEB)
}

pids=()
for c in "${copies[@]}"; do
  copy_source "$c"
  build_package "$c" >"$c.log" 2>&1 &
  pids+=($!)
done
for i in "${!copies[@]}"; do
  wait "${pids[$i]}" || { echo "FAIL: the package of ${copies[$i]} was not built:" >&2; tail -30 "${copies[$i]}.log" >&2; exit 1; }
done

debs=()
for c in "${copies[@]}"; do
  debs+=("$c/build/tarnok_${version}_$(dpkg --print-architecture).deb")
done
if cmp -s "${debs[0]}" "${debs[1]}"; then
  echo "the two packages are the same $(stat -c %s "${debs[0]}") bytes"
  exit 0
fi

# What differs: the archive members, then the files in them.
echo "FAIL: ${debs[0]} and ${debs[1]} differ" >&2
for i in 0 1; do
  mkdir -p "$work/x$i" && dpkg-deb -R "${debs[$i]}" "$work/x$i"
  (cd "$work/x$i" && ar tv "${debs[$i]}" && dpkg-deb --fsys-tarfile "${debs[$i]}" | tar -tv) >"$work/list$i.txt"
done
diff "$work/list0.txt" "$work/list1.txt" >&2 || true
diff -r "$work/x0" "$work/x1" >&2 || true
exit 1
