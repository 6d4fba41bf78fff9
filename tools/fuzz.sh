#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang and runs each for a while:
#   tools/fuzz.sh [SECONDS] [TARGET...]      (default 60 seconds, every target)
# Seeds come from fuzz/corpus/NAME; what a run finds is kept in build-fuzz/corpus/NAME,
# and a crash leaves its input in build-fuzz/crashes/. Each target's coverage at the end
# is printed (libFuzzer's DONE line: cov is the code edges reached, ft the features).
# The first target that fails (tools/fuzz_target.sh) ends the script with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
scripts/setup.sh
command -v clang++ >/dev/null || { sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo; $sudo apt-get install -y -q clang libclang-rt-14-dev; }

CXX=clang++ cmake -S . -B build-fuzz -DFUZZ=ON -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  # Every target but the probe of the build's own checks (fuzz/CMakeLists.txt).
  mapfile -t targets < <(cd build-fuzz/fuzz && ls fuzz_* | sed 's/^fuzz_//' | grep -v '_probe$')
fi
for t in "${targets[@]}"; do
  tools/fuzz_target.sh build-fuzz "$t" "$seconds"
done
echo "all fuzz targets ran clean"
