#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser site, build-web/site/, with Debian's Emscripten: ./scripts/build_web.sh [-Werror]
set -euo pipefail
cd "$(dirname "$0")/.."
warnings=OFF
[ "${1:-}" = "-Werror" ] && warnings=ON
# The preset (CMakePresets.json) names Emscripten's toolchain and the NODE_PATH that
# Debian's em++ needs to find acorn.
cmake --preset web -DWARNINGS_AS_ERRORS="$warnings" >/dev/null
cmake --build --preset web -j"$(nproc)" >/dev/null
echo "build-web/site/ is ready"
