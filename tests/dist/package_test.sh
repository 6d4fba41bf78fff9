#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package: built with CPack, its control data (dpkg-deb --info), its files,
# lintian where it is installed, and the programs played from a scratch root (dpkg -x).
# usage: package_test.sh BUILD_DIR WORK_DIR VERSION hardened|not-hardened
set -euo pipefail
build="$1"
work="$2"
version="$3"
hardened="$4"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/installed_checks.sh"

rm -rf "$work" && mkdir -p "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb="$work/out/tarnok_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "FAIL: no $deb; CPack made: $(ls "$work/out")" >&2; exit 1; }

dpkg-deb --info "$deb" >"$work/info.txt"
field() { sed -n "s/^ $1: //p" "$work/info.txt"; }
[ "$(field Package)" = tarnok ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
# Worked out by dpkg-shlibdeps from the programs, with versions.
for lib in libc6 libstdc++6 libsdl2-2.0-0 libpng16-16 libncursesw6; do
  [[ "$(field Depends)" == *"$lib (>= "* ]] || fail "Depends does not name $lib with a version: $(field Depends)"
done
[ "$(grep -c '^  [^ ]' "$work/info.txt")" -ge 3 ] || fail "the long description is missing"

# The files as a plain install has them, but the programs in /usr/games.
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | LC_ALL=C sort >"$work/contents.txt"
sed 's|^bin/|games/|' "$here/installed_files.txt" | LC_ALL=C sort >"$work/expected.txt"
diff "$work/expected.txt" "$work/contents.txt" >"$work/contents.diff" ||
  { fail "package files differ from the list (< expected, > packaged):"; cat "$work/contents.diff" >&2; }

# Data compressed with xz, as Debian's own packages are.
ar t "$deb" | grep -qx 'data.tar.xz' || fail "the data is not data.tar.xz: $(ar t "$deb" | tr '\n' ' ')"

# Nothing above lintian's information level, the experimental and pedantic tags included.
lintian --pedantic -I --display-experimental --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
if grep -E '^[EWX]: ' "$work/lintian.txt" >"$work/lintian-above-info.txt"; then
  fail "lintian tags above information:"
  cat "$work/lintian-above-info.txt" >&2
fi

dpkg -x "$deb" "$work/root"
# Each program stripped of the compilers' notes and, from a hardened build: PIE, stack
# protector, checked C library calls, full RELRO with immediate binding. Control-flow
# marks are not asked for: Debian 12's C start files carry none, so no program has them.
for p in "$work/root/usr/games/"*; do
  [ "$(head -c4 "$p" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  readelf -S "$p" | grep -q '\.comment' && fail "$(basename "$p") keeps its .comment section"
  [ "$hardened" = hardened ] || continue
  hardening-check --nocfprotection "$p" >"$work/hardening.txt" 2>&1 ||
    { fail "hardening-check $(basename "$p"):"; cat "$work/hardening.txt" >&2; }
done
check_validators "$work/root/usr/share"
check_menu_entries "$work/root/usr/share" "$work/root/usr/games"
check_programs "$work/root/usr/games" "$version"

[ "$failures" -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "$deb: all checks passed"
