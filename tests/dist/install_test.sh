#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cmake --install into a DESTDIR: the file list, the desktop's validators on the menu
# entries, the metadata, the manual pages and the icons, and the installed programs played;
# then the uninstall target, which takes away all the install made and nothing else.
# usage: install_test.sh BUILD_DIR WORK_DIR VERSION
set -euo pipefail
build="$1"
work="$2"
version="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/installed_checks.sh"

rm -rf "$work" && mkdir -p "$work"
prefix=/opt/dosgames-test
# What was there before the install: a folder the install also uses, with a file of
# someone else's in it, and a folder the install does not use.
mkdir -p "$work/root$prefix/share/applications" "$work/root$prefix/other"
: >"$work/root$prefix/share/applications/someone-else.txt"
before="$(cd "$work/root" && find . | LC_ALL=C sort)"

DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log"
root="$work/root$prefix"
mv "$root/share/applications/someone-else.txt" "$work"  # for the file list
check_file_list "$root" "$build/tests/dist/installed_files.txt"
mv "$work/someone-else.txt" "$root/share/applications"
check_validators "$root/share"
check_menu_entries "$root/share" "$root/bin"
check_programs "$root/bin" "$version"

cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
  fail "the uninstall failed: $(cat "$work/uninstall.log")"
after="$(cd "$work/root" && find . | LC_ALL=C sort)"
[ "$after" = "$before" ] ||
  fail "after the uninstall (< before the install, > after the uninstall): $(diff <(echo "$before") <(echo "$after"))"
# Once more: nothing left to take away is said, and fails.
if cmake --build "$build" --target uninstall >"$work/uninstall2.log" 2>&1; then
  fail "a second uninstall succeeded: $(cat "$work/uninstall2.log")"
fi
grep -q "Nothing to uninstall" "$work/uninstall2.log" || fail "a second uninstall said: $(cat "$work/uninstall2.log")"

[ "$failures" -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "installed tree at $root: all checks passed, and the uninstall took all of it away"
