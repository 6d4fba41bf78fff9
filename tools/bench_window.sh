#!/usr/bin/env bash
# What the window front end costs: time from start to the first frame, and the CPU a
# game uses over 10 s while it waits for a key, on a private Xvfb display.
#   tools/bench_window.sh [program [arguments]]   (default: each of build/tarnok,
#   build/tarnok /C and build/gusherquest that exists)
# Needs Xvfb (Debian package xvfb). Set BENCH_SECONDS to measure longer or shorter.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${BENCH_SECONDS:-10}"
hz="$(getconf CLK_TCK)"

command -v Xvfb >/dev/null || { echo "bench_window: Xvfb is missing (apt-get install xvfb)" >&2; exit 2; }

source tools/xvfb_display.sh

now_ms() { date +%s%3N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
wakeups() { awk '/^voluntary_ctxt_switches/ {v=$2} /^nonvoluntary_ctxt_switches/ {n=$2} END {print v + n}' "/proc/$1/status"; }

bench() {
    local name="$*"
    [ -x "$1" ] || { echo "bench_window: $1 is not built" >&2; return 1; }
    local program
    program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
    local log="$work/stderr.txt"
    : >"$log"
    local start
    start="$(now_ms)"
    (cd "$work" && exec env DISPLAY=":$display" PC_DISPLAY=window PC_WINDOW_STATS=1 "$program" "${@:2}" \
        </dev/null >"$work/stdout.txt" 2>"$log") &
    game_pid=$!
    local first=""
    for _ in $(seq 200); do
        first="$(sed -n 's/^window: first frame at \([0-9]*\) ms$/\1/p' "$log")"
        [ -n "$first" ] && break
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$first" ]; then
        echo "bench_window: $name showed no frame" >&2
        cat "$log" >&2
        return 1
    fi
    sleep 1  # let the start-up settle: the game now waits for its first key
    if ! kill -0 "$game_pid" 2>/dev/null; then
        echo "bench_window: $name ended without waiting for a key" >&2
        wait "$game_pid" || true
        game_pid=""
        return 1
    fi
    local t0 w0 t1 w1
    t0="$(cpu_ticks "$game_pid")"
    w0="$(wakeups "$game_pid")"
    sleep "$seconds"
    t1="$(cpu_ticks "$game_pid")"
    w1="$(wakeups "$game_pid")"
    kill -TERM "$game_pid"  # SDL turns it into a close of the window
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    awk -v name="$name" -v ff="$((first - start))" -v dt="$((t1 - t0))" -v hz="$hz" -v s="$seconds" \
        -v dw="$((w1 - w0))" -v st="$status" 'BEGIN {
        printf "%-24s first frame %5d ms   idle CPU %5.2f %% of a core   %5.1f wakeups/s   exit %d\n",
               name, ff, 100 * dt / hz / s, dw / s, st
    }'
}

if [ "$#" -gt 0 ]; then
    bench "$@"
else
    ran=0
    for cmd in "build/tarnok" "build/tarnok /C" "build/gusherquest"; do
        set -- $cmd
        if [ -x "$1" ]; then
            bench "$@" || true
            ran=1
        fi
    done
    [ "$ran" = 1 ] || { echo "bench_window: build the games first (build/tarnok, build/gusherquest)" >&2; exit 1; }
fi
