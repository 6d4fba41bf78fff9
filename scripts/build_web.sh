#!/usr/bin/env bash
# Builds the browser site, build-web/site/, with Debian's Emscripten: ./scripts/build_web.sh [-Werror]
set -euo pipefail
cd "$(dirname "$0")/.."
warnings=OFF
[ "${1:-}" = "-Werror" ] && warnings=ON
# Debian's em++ runs the machine's node, which finds acorn only here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DWARNINGS_AS_ERRORS="$warnings" >/dev/null
cmake --build build-web -j"$(nproc)" >/dev/null
echo "build-web/site/ is ready"
