#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the random-play soaks of both games longer and with a seed of choice, under
# AddressSanitizer and UndefinedBehaviorSanitizer:
#   tools/soak.sh SEED [KEYS]        (default 100000 keys for each game)
# A failure names the seed, the run, the key and the last keys typed; the same
# seed and key count repeat it exactly.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: tools/soak.sh SEED [KEYS]" >&2
  exit 2
fi
seed="$1"
keys="${2:-100000}"
scripts/setup.sh

cmake -S . -B build-asan -DSANITIZE=ON -DWARNINGS_AS_ERRORS=ON -DBUILD_TESTS=ON -DBUILD_BENCHMARKS=OFF \
      -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$(nproc)" --target peg_tests oil_tests >/dev/null

work=build-asan/test-work/soak
mkdir -p "$work"
export SOAK_SEED="$seed" SOAK_KEYS="$keys"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
(cd "$work" && ../../tests/peg_tests --gtest_filter='SoakFolder.*' --gtest_brief=1) || status=1
(cd "$work" && ../../tests/oil_tests --gtest_filter='GusherSoak.*' --gtest_brief=1) || status=1
[ $status -eq 0 ] && echo "both soaks ran clean: seed $seed, $keys keys each"
exit $status
