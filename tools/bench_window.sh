#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the window front end costs: time from start to the first frame, and the CPU a
# game uses over 10 s while it waits for a key, on a private Xvfb display.
#   tools/bench_window.sh [program [arguments]]   (default: each of build/tarnok,
#   build/tarnok /C and build/gusherquest that exists)
#   BENCH_HELD=1 tools/bench_window.sh [other-build/tarnok]   the cost of a held key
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

# held NAME KEYS... : the CPU a game uses while a key is held, as 25 presses a second of
# the arrow keys on tarnok's board (the pointer moves on each), in its first window
# (960 x 720) and at the size of the whole screen; with the CPU time of each press.
held() {
    local label="$1" program
    program="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
    shift 2
    (cd "$work" && exec env DISPLAY=":$display" PC_DISPLAY=window "$@" "$program" </dev/null >/dev/null 2>&1) &
    game_pid=$!
    local win
    win="$(game_window)" || { echo "bench_window: $label showed no window" >&2; return 1; }
    xdotool key --window "$win" x  # past the title to the board
    sleep 1
    local size
    for size in window full; do
        if [ "$size" = full ]; then
            # The whole screen (without a window manager to take F11's full screen).
            xdotool windowsize "$win" 1280 1024
            sleep 1
        fi
        local presses=$((seconds * 25)) t0 t1 w0 w1 keys=()
        for _ in $(seq $((presses / 2))); do keys+=(Right Left); done
        t0="$(cpu_ticks "$game_pid")"
        w0="$(now_ms)"
        xdotool key --window "$win" --delay 40 "${keys[@]}"
        t1="$(cpu_ticks "$game_pid")"
        w1="$(now_ms)"
        local geometry
        geometry="$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')"
        awk -v name="$label" -v size="$geometry" -v dt="$((t1 - t0))" -v hz="$hz" -v ms="$((w1 - w0))" -v n="$presses" 'BEGIN {
            printf "%-24s held key at %-9s %5.2f %% of a core   %4.2f ms a press\n", name, size,
                   100 * dt / hz / (ms / 1000), 1000 * dt / hz / n
        }'
    done
    kill -TERM "$game_pid"
    wait "$game_pid" || true
    game_pid=""
}

if [ "${BENCH_HELD:-}" ]; then
    # BENCH_HELD=1 tools/bench_window.sh [other-build/tarnok]: the held-key cost of
    # build/tarnok, sharp and nearest, beside that of another build when given.
    command -v xdotool >/dev/null || { echo "bench_window: xdotool is missing" >&2; exit 2; }
    held "tarnok sharp" build/tarnok env PC_SCALE=sharp
    held "tarnok nearest" build/tarnok env PC_SCALE=nearest
    [ "$#" -gt 0 ] && held "$1" "$1" env
    exit 0
fi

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
