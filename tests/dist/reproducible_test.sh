#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The same bytes whoever builds them. Against the packages of BUILD_DIR and the source
# release of SOURCE_DIR, made under umask 022 on their own disk: under umask 002 on a tmpfs
# folder, the source release made from a clone is the same file; the release unpacked there
# and built by the release preset (no git, its time from the release itself) gives the same
# tarnok and tarnok-dbgsym packages, and the same source release again.
# usage: reproducible_test.sh SOURCE_DIR BUILD_DIR WORK_DIR VERSION -D NAME=... -D RELEASE_DATE=...
set -euo pipefail
src="$1"
build="$2"
work="$3"
version="$4"
shift 4
release_args=("$@")
top="tarnok-$version"
arch="$(dpkg --print-architecture)"
debs=("tarnok_${version}_$arch.deb" "tarnok-dbgsym_${version}_$arch.deb")

# The packages of this build are of the working folder, the release of the last commit.
if [ -e "$src/.git" ] && [ -n "$(git -C "$src" status --porcelain)" ]; then
  echo "SKIP: $src has changes not committed, which the source release leaves out: commit them first"
  exit 77
fi

release() {  # release FROM OUT_DIR
  cmake -D SOURCE_DIR="$1" -D WORK_DIR="$2" "${release_args[@]}" -P "$src/dist/source_release.cmake" >"$2.log" 2>&1 ||
    { cat "$2.log" >&2; exit 1; }
}

rm -rf "$work" && mkdir -p "$work/ref"
packages="$work/ref"
(umask 022 && release "$src" "$work/ref" &&
   cpack -G DEB --config "$build/CPackConfig.cmake" -B "$packages" >"$work/ref/cpack.log" 2>&1) ||
  { cat "$work/ref/cpack.log" >&2; exit 1; }

# The other builder: a tmpfs folder where there is one, another umask, a path of another length.
other_disk=/dev/shm
[ "$(stat -f -c %T "$other_disk" 2>/dev/null)" = tmpfs ] || other_disk="$work"
other="$(mktemp -d "$other_disk/tarnok-reproducible.XXXXXX")"
# Gone however the test ends, a timeout's signal included: a tmpfs folder holds memory.
trap 'rm -rf "$other"' EXIT
trap 'exit 1' INT TERM HUP
echo "building again in $other ($(stat -f -c %T "$other")) under umask 002"

failures=0
same() {  # same REFERENCE OTHER WHAT
  if cmp -s "$1" "$2"; then
    echo "same bytes: $3 ($(stat -c %s "$1") bytes)"
    return
  fi
  echo "FAIL: $3 differs: $1 and $2" >&2
  failures=$((failures + 1))
  case "$1" in
    *.deb)
      for f in "$1" "$2"; do
        ar tv "$f"
        dpkg-deb --info "$f"
        dpkg-deb --fsys-tarfile "$f" | tar -tv --full-time
      done >"$other/listing.txt" 2>&1 ;;
    *) for f in "$1" "$2"; do tar -tvJf "$f" --full-time; done >"$other/listing.txt" 2>&1 ;;
  esac
  head -c 20000 "$other/listing.txt" >&2
}

jobs=$(( $(nproc) / 2 ))
[ "$jobs" -le 8 ] || jobs=8
(
  umask 002
  if [ -e "$src/.git" ]; then
    git clone --quiet --no-local "$src" "$other/clone"
    mkdir "$other/from-git"
    release "$other/clone" "$other/from-git"
    same "$work/ref/$top.tar.xz" "$other/from-git/$top.tar.xz" "the source release from a clone"
  fi

  mkdir "$other/unpacked"
  tar -C "$other/unpacked" -xJf "$work/ref/$top.tar.xz"
  tree="$other/unpacked/$top"
  (cd "$tree" && cmake --preset release && cmake --build --preset release -j"$jobs" && cpack --preset release) \
    >"$other/build.log" 2>&1 || { tail -40 "$other/build.log" >&2; exit 1; }
  for deb in "${debs[@]}"; do
    same "$packages/$deb" "$tree/build-release/$deb" "$deb built from the unpacked release"
  done
  mkdir "$other/from-release"
  release "$tree" "$other/from-release"
  same "$work/ref/$top.tar.xz" "$other/from-release/$top.tar.xz" "the source release made again from itself"
  [ "$failures" -eq 0 ]
) || { echo "the packages and the source release differ by their builder" >&2; exit 1; }
echo "all the same bytes"
