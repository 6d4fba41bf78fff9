#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(cmake make g++ pkg-config libgtest-dev libbenchmark-dev libpng-dev zlib1g-dev
          console-setup-linux libsdl2-dev libncurses-dev librsvg2-bin xz-utils)
# The browser build (./play.sh web) needs Emscripten; its tests need Chromium too.
web=(emscripten node-acorn nodejs python3)
if [ "${1:-}" = "--web" ]; then
  packages+=("${web[@]}")
fi
if [ "${1:-}" = "--tests" ]; then
  # tmux drives the terminal tests, Xvfb and xdotool the window's memory test; the next
  # check the installed files and the packages (devscripts has hardening-check, git dates
  # the package by the last commit and makes the source release, gdb reads tarnok-dbgsym);
  # Chromium runs the browser build.
  packages+=(tmux xvfb xdotool x11-utils desktop-file-utils appstream man-db groff-base dpkg-dev lintian devscripts git
             gdb "${web[@]}" chromium)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
