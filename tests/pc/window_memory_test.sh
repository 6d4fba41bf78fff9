#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's memory under Xvfb: stretched far past the largest picture (xdotool goes
# around any window manager) it is set back to the largest window and its memory stays
# bounded; shrunk again, the memory goes back.
#
#   window_memory_test.sh GAME
#
# Exit status 77 (skipped) without Xvfb and xdotool, or for a sanitizer build, whose
# freed memory is held back on purpose.
set -u
exe=$1
skip() { echo "SKIPPED: $*"; exit 77; }
[ -x "$exe" ] || skip "$exe is not built"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v xwininfo >/dev/null ||
    skip "needs Xvfb, xdotool and xwininfo (scripts/setup.sh --tests)"
ldd "$exe" | grep -q 'libasan\|libtsan' && skip "a sanitizer build"

source "$(dirname "$0")/../../tools/xvfb_display.sh"
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }

env -u WAYLAND_DISPLAY -u PC_KEYS -u PC_DUMP PC_DISPLAY=window "$exe" >/dev/null 2>&1 &
game_pid=$!
# A loaded machine may take a while to show the window.
win=
for _ in 1 2 3; do win=$(game_window 0.5) && break; done
[ -n "$win" ] || fail "no window came up"
rss_mib() { awk '/^VmRSS:/ { print int($2 / 1024) }' "/proc/$game_pid/status"; }
size_of() { xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
# Waits up to 20 s for the window to be $1.
wait_for_size() {
    for _ in $(seq 200); do
        [ "$(size_of)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
start=$(rss_mib)
# The largest picture is 3840 x 2880, the largest window the same: SDL's frame of it,
# the picture's texture and the rest come to about 100 MiB.
largest_mib=$((start + 130))
for size in "16000 16000" "32767 32767" "7680 4320"; do
    xdotool windowsize "$win" $size
    sleep 1
    wait_for_size 3840x2880 || fail "stretched to ${size/ /x}, the window is $(size_of), not 3840x2880"
    xdotool key --window "$win" Right  # a frame drawn at the size the window has
    sleep 1
    now=$(rss_mib)
    echo "stretched to ${size/ /x}: window $(size_of), $now MiB resident (at the start $start MiB)"
    [ "$now" -le "$largest_mib" ] || fail "$now MiB resident, more than $largest_mib MiB"
done
xdotool windowsize "$win" 1280 1024
wait_for_size 1280x1024 || fail "the window is $(size_of), not 1280x1024"
xdotool key --window "$win" Left
# The frame at the new size may come late on a loaded machine.
for _ in $(seq 100); do
    now=$(rss_mib)
    [ "$now" -le $((start + 25)) ] && break
    sleep 0.1
done
echo "shrunk to 1280x1024: $now MiB resident"
[ "$now" -le $((start + 25)) ] || fail "$now MiB still resident at 1280 x 1024 (at the start $start MiB)"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
echo "the window's memory stays bounded and goes back"
