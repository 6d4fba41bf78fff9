#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one libFuzzer target of a fuzz build and says whether it ran clean:
#   tools/fuzz_target.sh BUILD_DIR NAME SECONDS
# The target is BUILD_DIR/fuzz/fuzz_NAME; its seeds come from fuzz/corpus/NAME, what it
# learns is kept in BUILD_DIR/corpus/NAME, and a failing input in BUILD_DIR/crashes/.
# Ends with status 1 when the target fails in any way (a crash, a leak, a time-out,
# running out of memory, undefined behaviour) or a failing input is kept from before.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
name="$2"
seconds="$3"

# The first fault ends the run (the build makes undefined behaviour fatal as well);
# settings of the caller's own come after these and win.
export ASAN_OPTIONS="halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# The whole-game targets take key scripts: the keys and tokens as a dictionary,
# and room for whole games (their seeds are won games and long runs).
options=()
case "$name" in
  tarnok_keys | gusherquest_keys) options=(-dict="$root/fuzz/keys.dict" -max_len=8192) ;;
esac
# Keys in a whole-game input: its first byte picks the PC, each token is one key
# and line ends none.
keys_in() { tail -c +2 "$1" | sed -E 's/<[^<>]{1,24}>/K/g' | tr -d '\r\n' | wc -c; }

mkdir -p "$build/corpus/$name" "$build/crashes" "$build/fuzz-logs"
corpora=("$build/corpus/$name")
[ -d "$root/fuzz/corpus/$name" ] && corpora+=("$root/fuzz/corpus/$name")
log="$build/fuzz-logs/$name.log"
echo "== $name: ${seconds}s"
status=0
(cd "$build/crashes" && "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" \
   "${corpora[@]}") >"$log" 2>&1 || status=$?
grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|==[0-9]+==|SUMMARY)|runtime error' "$log" || true

largest=$(find "$build/corpus/$name" -type f -printf '%s %p\n' | sort -n | tail -1)
if [ -n "$largest" ]; then
  line="$name: the largest input it kept has ${largest%% *} bytes"
  [ ${#options[@]} -gt 0 ] && line+=" ($(keys_in "${largest#* }") keys)"
  echo "$line"
fi
kept=$(find "$build/crashes" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
          -o -name 'oom-*' \) | head -1)
if [ "$status" -ne 0 ] || [ -n "$kept" ]; then
  echo "$name: failed (status $status)${kept:+; a failing input is kept in $kept}; the whole run is in $log" >&2
  exit 1
fi
