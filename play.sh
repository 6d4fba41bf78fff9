#!/usr/bin/env bash
# Builds the games (installing what the build needs) and starts one: ./play.sh tarnok [/C]
set -euo pipefail
cd "$(dirname "$0")"
game="${1:-tarnok}"
shift || true
case "$game" in
  tarnok|gusherquest|tarnok-solve) ;;
  *) echo "usage: ./play.sh tarnok|gusherquest [arguments]" >&2; exit 2 ;;
esac
scripts/setup.sh
cmake -S . -B build -DWARNINGS_AS_ERRORS=OFF -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target "$game" >/dev/null
exec "build/$game" "$@"
