# SPDX-License-Identifier: MIT
# Sourced by the window tools: a private Xvfb display for one run, a work folder,
# and clean-up of both (and of the game under test, $game_pid) at exit.
# After sourcing: $work, $xvfb_pid, $display; DISPLAY is set; game_window.

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.05
done
export DISPLAY=":$display"

# The window of $game_pid once it is shown (waits up to 10 s), settled for a moment
# ($1 seconds, default 0.5).
game_window() {
    local win=""
    for _ in $(seq 200); do
        win="$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | tail -1 || true)"
        [ -n "$win" ] && break
        sleep 0.05
    done
    [ -n "$win" ] || return 1
    sleep "${1:-0.5}"
    echo "$win"
}
