#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The fuzz build stops on the first undefined behaviour, and tools/fuzz_target.sh fails
# for it: a build of the planted fault (fuzz_undefined_probe) must end at once on its
# seed with the input kept and status 1, not run on for its time.
#   fuzz_halt_test.sh SOURCE_DIR WORK_DIR        (status 77: no clang here, skipped)
set -euo pipefail
src="$1"
work="$2"
command -v clang++ >/dev/null || { echo "no clang++: skipped"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
CXX=clang++ cmake -S "$src" -B "$work/build" -DFUZZ=ON -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log" 2>&1 || { tail -20 "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target fuzz_undefined_probe >"$work/build.log" 2>&1 || { tail -20 "$work/build.log"; exit 1; }

mkdir -p "$work/build/corpus/undefined_probe"
printf 'UB\001' >"$work/build/corpus/undefined_probe/seed"
status=0
start=$(date +%s)
"$src/tools/fuzz_target.sh" "$work/build" undefined_probe 60 >"$work/run.out" 2>&1 || status=$?
took=$(($(date +%s) - start))
cat "$work/run.out"
fail() { echo "FAIL: $*"; exit 1; }
[ "$status" -eq 1 ] || fail "fuzz_target.sh ended with status $status on undefined behaviour, not 1"
grep -q 'runtime error: signed integer overflow' "$work/build/fuzz-logs/undefined_probe.log" ||
  fail "no report of the overflow"
ls "$work/build/crashes"/crash-* >/dev/null 2>&1 || fail "the failing input was not kept"
# The fault is in the seed: the run ends on it, long before its 60 s are up.
[ "$took" -lt 50 ] || fail "the run went on for ${took} s after the fault"
echo "PASS: undefined behaviour stopped the run in ${took} s"
