#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The publishing values set once on the command line reach every file made from them (the
# AppStream metadata, the changelog, the packages' control data), and no placeholder is left.
# usage: publishing_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src="$1"
work="$2"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$work" && mkdir -p "$work"
home=https://games.test/tarnok
maintainer="Ann Packer <ann@games.test>"
shots=https://media.games.test/shots
cmake -S "$src" -B "$work/build" -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF -DDOSGAMES_HOMEPAGE="$home" \
      -DPACKAGE_MAINTAINER="$maintainer" -DAPPSTREAM_ID_BASE=test.games -DSCREENSHOT_BASE_URL="$shots/" \
      >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 1; }
dist="$work/build/dist"
for game in tarnok gusherquest; do
  f="$dist/test.games.$game.metainfo.xml"
  [ -f "$f" ] || { fail "no $f"; continue; }
  grep -qF "<id>test.games.$game</id>" "$f" || fail "$f: the id is not test.games.$game"
  grep -qF "<url type=\"homepage\">$home</url>" "$f" || fail "$f: the homepage is not $home"
  grep -qF ">$shots/$game.png</image>" "$f" || fail "$f: the screenshot is not at $shots/$game.png"
done
grep -qF -- "-- $maintainer  " "$dist/doc/changelog" || fail "the changelog is not signed by $maintainer"
grep -qF "set(CPACK_PACKAGE_CONTACT \"$maintainer\")" "$work/build/CPackConfig.cmake" ||
  fail "the packages' Maintainer is not $maintainer"
grep -qF "set(CPACK_DEBIAN_PACKAGE_HOMEPAGE \"$home\")" "$work/build/CPackConfig.cmake" ||
  fail "the package's Homepage is not $home"
grep -rl 'example\.org\|org\.example' "$dist" "$work/build/CPackConfig.cmake" >"$work/left.txt" &&
  fail "placeholders left in: $(cat "$work/left.txt")"

[ "$failures" -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "the publishing values reach every file made from them"
