#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser site and tests it in headless Chromium against the native programs:
# tests/web/run.sh [NATIVE_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/build_web.sh -Werror
node tests/web/web_test.js build-web/site "${1:-build}"
