#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while:
#   tools/fuzz.sh [SECONDS] [TARGET...]      (default 60 seconds, every target)
# Seeds come from fuzz/corpus/NAME; what a run finds is kept in build-fuzz/corpus/NAME,
# and a crash leaves its input in build-fuzz/crashes/.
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
  mapfile -t targets < <(cd build-fuzz/fuzz && ls fuzz_* | sed 's/^fuzz_//')
fi
mkdir -p build-fuzz/crashes
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "== $t: ${seconds}s"
  (cd build-fuzz/crashes && ../fuzz/"fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
     "../corpus/$t" "../../fuzz/corpus/$t" 2>&1 | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|==[0-9]+==|SUMMARY)' || true)
  if ls build-fuzz/crashes/crash-* build-fuzz/crashes/leak-* build-fuzz/crashes/timeout-* >/dev/null 2>&1; then
    echo "$t: found a failing input, kept in build-fuzz/crashes/" >&2
    exit 1
  fi
done
echo "all fuzz targets ran clean"
