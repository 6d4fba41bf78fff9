#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages: tarnok and tarnok-dbgsym built with CPack, their control data
# (dpkg-deb --info), their files and modes, lintian, the programs played from a scratch root
# (dpkg -x) and gdb reading their debugging data from the dbgsym's files there.
# usage: package_test.sh SOURCE_DIR BUILD_DIR WORK_DIR VERSION hardened|not-hardened
set -euo pipefail
src="$1"
build="$2"
work="$3"
version="$4"
hardened="$5"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/installed_checks.sh"

rm -rf "$work" && mkdir -p "$work"
(umask 022 && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
arch="$(dpkg --print-architecture)"
deb="$work/out/tarnok_${version}_$arch.deb"
dbgsym="$work/out/tarnok-dbgsym_${version}_$arch.deb"
for f in "$deb" "$dbgsym"; do
  [ -f "$f" ] || { echo "FAIL: no $f; CPack made: $(ls "$work/out")" >&2; exit 1; }
done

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
sed 's|^bin/|games/|' "$build/tests/dist/installed_files.txt" | LC_ALL=C sort >"$work/expected.txt"
diff "$work/expected.txt" "$work/contents.txt" >"$work/contents.diff" ||
  { fail "package files differ from the list (< expected, > packaged):"; cat "$work/contents.diff" >&2; }

# As Debian's own packages are: control and data compressed with xz; every member, file
# and folder owned by root, with 0644 or 0755 as modes (0755 for folders and programs),
# whatever the umask of the build; Installed-Size as dpkg-gencontrol counts it: each
# file's or link's size in KiB rounded up, 1 for each folder.
for f in "$deb" "$dbgsym"; do
  name="$(basename "$f")"
  [ "$(ar t "$f" | tr '\n' ' ')" = 'debian-binary control.tar.xz data.tar.xz ' ] ||
    fail "$name holds $(ar t "$f" | tr '\n' ' ')"
  ar tv "$f" | awk '$1 != "rw-r--r--" || $2 != "0/0"' | grep . >"$work/odd.txt" &&
    fail "$name: members not 0644 root's: $(cat "$work/odd.txt")"
  dpkg-deb --ctrl-tarfile "$f" >"$work/control.tar"
  dpkg-deb --fsys-tarfile "$f" >"$work/data.tar"
  for tarball in control data; do
    tar -tvf "$work/$tarball.tar" |
      awk '$2 != "root/root" || ($1 !~ /^l/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" && $1 != "drwxr-xr-x")' |
      grep . >"$work/odd.txt" && fail "$name's $tarball.tar: entries not 0644 or 0755 root's: $(cat "$work/odd.txt")"
  done
  tar -tvf "$work/data.tar" | awk '$1 ~ /^-/ && $6 ~ /^\.\/usr\/games\// && $1 != "-rwxr-xr-x"' | grep . >"$work/odd.txt" &&
    fail "$name: programs that cannot be run: $(cat "$work/odd.txt")"
  counted="$(tar -tvf "$work/data.tar" |
    awk '{ if ($1 ~ /^d/) n += 1; else if ($1 ~ /^l/) n += int((length($8) + 1023) / 1024); else n += int(($3 + 1023) / 1024) } END { print n }')"
  [ "$(dpkg-deb --field "$f" Installed-Size)" = "$counted" ] ||
    fail "$name: Installed-Size $(dpkg-deb --field "$f" Installed-Size), dpkg counts $counted"
done
[ "$(dpkg-deb --field "$dbgsym" Depends)" = "tarnok (= $version)" ] ||
  fail "tarnok-dbgsym depends on: $(dpkg-deb --field "$dbgsym" Depends)"

# Nothing above lintian's information level, the experimental and pedantic tags included.
lintian --pedantic -I -E --display-experimental --tag-display-limit 0 "$deb" "$dbgsym" >"$work/lintian.txt" 2>&1 || true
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
# Each program keeps only a link to its debugging data, which tarnok-dbgsym holds under
# its build id, where gdb finds it; gdb then knows the source lines, and shows them from
# the source folder.
dpkg -x "$dbgsym" "$work/root"
for p in tarnok gusherquest tarnok-solve; do
  readelf -S "$work/root/usr/games/$p" >"$work/sections.txt"
  grep -q '\.gnu_debuglink' "$work/sections.txt" || fail "$p has no .gnu_debuglink"
  grep -qE '\.debug_info|\.symtab' "$work/sections.txt" && fail "$p keeps symbols or debugging data"
  id="$(readelf -n "$work/root/usr/games/$p" | sed -n 's/^ *Build ID: //p')"
  [ -f "$work/root/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] || fail "tarnok-dbgsym has no debugging data for $p ($id)"
done
gdb -nx -batch -iex "set debug-file-directory $work/root/usr/lib/debug" -ex "directory $src" \
  -ex 'info line peg::tarnok_program' -ex 'list peg::tarnok_program' "$work/root/usr/games/tarnok" >"$work/gdb.txt" 2>&1 || true
grep -q 'Line [0-9]* of "\./peg/play\.cpp"' "$work/gdb.txt" && grep -q 'void tarnok_program(' "$work/gdb.txt" ||
  fail "gdb shows no source lines of the packaged tarnok: $(cat "$work/gdb.txt")"

check_validators "$work/root/usr/share"
check_menu_entries "$work/root/usr/share" "$work/root/usr/games"
check_programs "$work/root/usr/games" "$version"

[ "$failures" -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "$deb: all checks passed"
