#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays tarnok in the terminal front end inside `xterm -ti vt340` (sixel graphics) on a
# private Xvfb display and checks, from a screenshot, that the terminal shows the board
# of the headless dump for the same keys: the picture scaled back to the screen's
# pixels, every pixel compared (within the sixel colours' per-cent rounding).
#   tools/xterm_vs_dump.sh      (needs xvfb, xterm, xdotool, imagemagick)
# KEEP_PICTURES=DIR keeps the screenshot there.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
for tool in Xvfb xterm xdotool xwininfo import convert compare; do
    command -v "$tool" >/dev/null || { echo "xterm_vs_dump: $tool is missing (xvfb, xterm, xdotool, imagemagick)" >&2; exit 2; }
done
[ -x build/tarnok ] || { echo "xterm_vs_dump: build/tarnok is not built" >&2; exit 2; }

source tools/xvfb_display.sh

# The board after one key at the title, as the headless run dumps it.
printf 'x<dump>' >"$work/board.keys"
(cd "$work" && PC_DISPLAY=headless PC_KEYS=board.keys PC_DUMP=board "$root/build/tarnok" >/dev/null 2>&1) || true
[ -s "$work/board-1.png" ] || { echo "FAIL xterm: the headless run made no dump"; exit 1; }

# No border, a font whose cells are at least the screen's 8 x 14 pixels: the picture is
# then drawn larger, every pixel of it kept. A line more than the screen's 25, as the
# terminal's last line is never a picture.
xterm -ti vt340 -b 0 -fa 'DejaVu Sans Mono' -fs 12 -geometry 80x26 -xrm 'XTerm*allowSendEvents: true' \
    -e env -u PC_KEYS -u PC_DUMP PC_DISPLAY=terminal TERM=xterm-256color "$root/build/tarnok" &
game_pid=$!
win="$(game_window 1.5)" || { echo "FAIL xterm: no window"; exit 1; }
xdotool key --window "$win" x
width="$(xwininfo -id "$win" | awk '/Width:/ {print $2}')"
height="$(xwininfo -id "$win" | awk '/Height:/ {print $2}')"
cell_w=$((width / 80))
cell_h=$((height / 26))
diff=none
for _ in $(seq 20); do
    sleep 0.3
    import -window "$win" "$work/xterm.png"
    convert "$work/xterm.png" -crop "$((80 * cell_w))x$((25 * cell_h))+0+0" +repage -sample '640x350!' \
        "$work/picture.png"
    diff="$(compare -metric AE -fuzz 2% "$work/picture.png" "$work/board-1.png" null: 2>&1 || true)"
    [ "$diff" = 0 ] && break
done
[ -n "${KEEP_PICTURES:-}" ] && cp "$work/xterm.png" "$KEEP_PICTURES/xterm-tarnok-board.png"
if [ "$diff" = 0 ]; then
    echo "ok   xterm-tarnok-board: xterm -ti vt340 shows the dumped board (cells of ${cell_w}x$cell_h pixels)"
else
    echo "FAIL xterm-tarnok-board: $diff pixels differ from the headless dump"
    exit 1
fi
