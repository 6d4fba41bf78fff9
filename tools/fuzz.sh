#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while:
#   tools/fuzz.sh [SECONDS] [TARGET...]      (default 60 seconds, every target)
# Seeds come from fuzz/corpus/NAME; what a run finds is kept in build-fuzz/corpus/NAME,
# and a crash leaves its input in build-fuzz/crashes/. Each target's coverage at the end
# is printed (libFuzzer's DONE line: cov is the code edges reached, ft the features).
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
# The whole-game targets take key scripts: the keys and tokens as a dictionary,
# and room for whole games (their seeds are won games and long runs).
options_of() {
  case "$1" in
    tarnok_keys | gusherquest_keys) echo "-dict=../../fuzz/keys.dict -max_len=8192" ;;
  esac
}
# Keys in a whole-game input: its first byte picks the PC, each token is one key
# and line ends none.
keys_in() { tail -c +2 "$1" | sed -E 's/<[^<>]{1,24}>/K/g' | tr -d '\r\n' | wc -c; }
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "== $t: ${seconds}s"
  # shellcheck disable=SC2046  # the options are words
  (cd build-fuzz/crashes && ../fuzz/"fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 $(options_of "$t") \
     "../corpus/$t" "../../fuzz/corpus/$t" 2>&1 |
     grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|==[0-9]+==|SUMMARY)' || true)
  largest=$(find "build-fuzz/corpus/$t" -type f -printf '%s %p\n' | sort -n | tail -1)
  if [ -n "$largest" ]; then
    line="$t: the largest input it kept has ${largest%% *} bytes"
    [ -n "$(options_of "$t")" ] && line+=" ($(keys_in "${largest#* }") keys)"
    echo "$line"
  fi
  if ls build-fuzz/crashes/crash-* build-fuzz/crashes/leak-* build-fuzz/crashes/timeout-* >/dev/null 2>&1; then
    echo "$t: found a failing input, kept in build-fuzz/crashes/" >&2
    exit 1
  fi
done
echo "all fuzz targets ran clean"
