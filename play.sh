#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the games (installing what the build needs) and starts one: ./play.sh tarnok [/C].
# ./play.sh web builds both for the browser and serves them on http://127.0.0.1:8000/.
set -euo pipefail
cd "$(dirname "$0")"
game="${1:-tarnok}"
shift || true
case "$game" in
  tarnok|gusherquest|tarnok-solve) ;;
  web)
    scripts/setup.sh --web
    scripts/build_web.sh
    echo "Serving build-web/site/ on http://127.0.0.1:8000/ (Ctrl+C ends)"
    exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site ;;
  *) echo "usage: ./play.sh tarnok|gusherquest [arguments] | ./play.sh web" >&2; exit 2 ;;
esac
scripts/setup.sh
cmake -S . -B build -DWARNINGS_AS_ERRORS=OFF -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target "$game" >/dev/null
exec "build/$game" "$@"
