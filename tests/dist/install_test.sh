#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# cmake --install into a DESTDIR: the file list, the desktop's validators on the menu
# entries, the metadata, the manual pages and the icons, and the installed programs played.
# usage: install_test.sh BUILD_DIR WORK_DIR VERSION
set -euo pipefail
build="$1"
work="$2"
version="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/installed_checks.sh"

rm -rf "$work" && mkdir -p "$work"
prefix=/opt/dosgames-test
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log"
root="$work/root$prefix"

check_file_list "$root" "$here/installed_files.txt"
check_validators "$root/share"
check_menu_entries "$root/share" "$root/bin"
check_programs "$root/bin" "$version"

[ "$failures" -eq 0 ] || { echo "$failures checks failed" >&2; exit 1; }
echo "installed tree at $root: all checks passed"
