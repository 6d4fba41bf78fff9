#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays each game in the window front end on a private Xvfb display, typing keys into
# the window with xdotool, and checks that the window shows what the headless dump
# shows for the same keys (the window's picture scaled back to the mode's pixels).
#   tools/window_vs_dump.sh      (run from anywhere; needs xvfb, xdotool, imagemagick)
# KEEP_PICTURES=DIR keeps the window captures there.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
for tool in Xvfb xdotool import convert compare; do
    command -v "$tool" >/dev/null || { echo "window_vs_dump: $tool is missing (xvfb, xdotool, imagemagick)" >&2; exit 2; }
done

source tools/xvfb_display.sh

failures=0

# The window's picture at the dump's size: the placement the front end uses (whole
# steps of the height, 4:3), cropped and scaled back with nearest-neighbour.
picture_of_window() {  # window-capture dump-png out-png
    local size ww wh dw dh k kw ph pw x y
    size="$(identify -format '%w %h' "$1")"
    ww="${size% *}" wh="${size#* }"
    size="$(identify -format '%w %h' "$2")"
    dw="${size% *}" dh="${size#* }"
    k=$((wh / dh))
    kw=$((3 * ww / (4 * dh)))
    [ "$kw" -lt "$k" ] && k=$kw
    ph=$((k * dh))
    pw=$(((4 * ph + 1) / 3))
    x=$(((ww - pw) / 2))
    y=$(((wh - ph) / 2))
    convert "$1" -crop "${pw}x${ph}+${x}+${y}" +repage -filter point -resize "${dw}x${dh}!" "$3"
}

# Pixels that differ between two pictures of the same size.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }


# check NAME SCRIPT XDOTOOL-KEYS ALLOWED PROGRAM [ARGS]: the headless dump of SCRIPT
# against the window after the same keys. ALLOWED differing pixels cover a blinking
# cursor, which dumps never show.
check() {
    local name="$1" script="$2" keys="$3" allowed="$4"
    shift 4
    printf '%s' "$script" >"$work/$name.keys"
    (cd "$work" && PC_DISPLAY=headless PC_KEYS="$name.keys" PC_DUMP="$name-dump" "$root/$1" "${@:2}" \
        >/dev/null 2>&1) || true
    (cd "$work" && exec env PC_DISPLAY=window PC_SCALE=nearest "$root/$1" "${@:2}" >/dev/null 2>&1) &
    game_pid=$!
    local win
    win="$(game_window)" || { echo "FAIL $name: no window"; failures=$((failures + 1)); return; }
    [ -n "$keys" ] && xdotool key --window "$win" --delay 30 $keys
    local diff=""
    for _ in $(seq 20); do
        sleep 0.3
        import -window "$win" "$work/$name-window.png"
        picture_of_window "$work/$name-window.png" "$work/$name-dump.png" "$work/$name-picture.png"
        diff="$(differing "$work/$name-picture.png" "$work/$name-dump.png")"
        [ "$diff" -le "$allowed" ] && break
    done
    kill -TERM "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    [ -n "${KEEP_PICTURES:-}" ] && cp "$work/$name-window.png" "$KEEP_PICTURES/" 2>/dev/null
    if [ "$diff" -le "$allowed" ]; then
        echo "ok   $name: window matches the headless dump ($diff pixels differ, $allowed allowed)"
    else
        echo "FAIL $name: $diff pixels differ from the headless dump"
        failures=$((failures + 1))
    fi
}

# check_screenshot NAME XDOTOOL-KEYS HEIGHT PROGRAM [ARGS]: after the keys, once the
# screen is in a mode of HEIGHT lines and has stopped changing, the window against its
# own Ctrl+F5 screenshot (drawn as the dumps are): for screens a live clock makes
# different from any scripted run (gusherquest seeds its prospects from the clock).
check_screenshot() {
    local name="$1" keys="$2" height="$3"
    shift 3
    mkdir -p "$work/$name"
    (cd "$work/$name" && exec env PC_DISPLAY=window PC_SCALE=nearest "$root/$1" "${@:2}" >/dev/null 2>&1) &
    game_pid=$!
    local win
    win="$(game_window)" || { echo "FAIL $name: no window"; failures=$((failures + 1)); return; }
    xdotool key --window "$win" --delay 30 $keys
    local diff="none" shot="" previous=""
    for i in $(seq 40); do
        sleep 0.5
        xdotool key --window "$win" ctrl+F5
        shot="$work/$name/$(basename "$1")-screenshot-$i.png"
        for _ in $(seq 20); do [ -s "$shot" ] && break; sleep 0.05; done
        [ -s "$shot" ] || continue
        [ "$(identify -format '%h' "$shot")" = "$height" ] || continue
        if [ -z "$previous" ] || [ "$(differing "$previous" "$shot")" != 0 ]; then
            previous="$shot"
            continue
        fi
        import -window "$win" "$work/$name-window.png"
        picture_of_window "$work/$name-window.png" "$shot" "$work/$name-picture.png"
        diff="$(differing "$work/$name-picture.png" "$shot")"
        [ "$diff" = 0 ] && break
    done
    kill -TERM "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    [ -n "${KEEP_PICTURES:-}" ] && cp "$work/$name-window.png" "$KEEP_PICTURES/" 2>/dev/null
    if [ "$diff" = 0 ]; then
        echo "ok   $name: window matches its screenshot"
    else
        echo "FAIL $name: $diff pixels differ from the screenshot"
        failures=$((failures + 1))
    fi
}

# check_icon NAME PICTURE PROGRAM: the window's icon (_NET_WM_ICON, ARGB) is the
# picture of the same size that the desktop menu gets.
check_icon() {
    local name="$1" picture="$2"
    shift 2
    [ -f "$picture" ] || { echo "FAIL $name: no $picture (build the dist pictures)"; failures=$((failures + 1)); return; }
    (cd "$work" && exec env PC_DISPLAY=window "$root/$1" >/dev/null 2>&1) &
    game_pid=$!
    local win
    win="$(game_window)" || { echo "FAIL $name: no window"; failures=$((failures + 1)); return; }
    xprop -id "$win" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= *//' | tr -d ' ' | tr ',' '\n' >"$work/$name-shown.txt"
    local size
    size="$(identify -format '%w' "$picture")"
    convert "$picture" -depth 8 rgba:- | od -An -tu1 -v | awk -v s="$size" '
        { for (i = 1; i <= NF; i++) b[n++] = $i }
        END { print s; print s; for (i = 0; i < n; i += 4) printf "%.0f\n", b[i+3] * 16777216 + b[i] * 65536 + b[i+1] * 256 + b[i+2] }' \
        >"$work/$name-wanted.txt"
    kill -TERM "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    if cmp -s "$work/$name-shown.txt" "$work/$name-wanted.txt"; then
        echo "ok   $name: the window's icon is the menu's ${size}x$size icon"
    else
        echo "FAIL $name: the window's icon is not $picture"
        failures=$((failures + 1))
    fi
}

# check_sharp NAME SCRIPT XDOTOOL-KEYS WIDTH HEIGHT PROGRAM: the default, sharp picture in a
# window of WIDTH x HEIGHT against the headless dump: the window's 4:3 picture averaged
# back to the dump's size differs from it by little (the linear filter's blending), and
# the picture fills the 4:3 placement (bars black, corners lit).
check_sharp() {
    local name="$1" script="$2" keys="$3" ww="$4" wh="$5"
    shift 5
    printf '%s' "$script" >"$work/$name.keys"
    (cd "$work" && PC_DISPLAY=headless PC_KEYS="$name.keys" PC_DUMP="$name-dump" "$root/$1" >/dev/null 2>&1) || true
    (cd "$work" && exec env PC_DISPLAY=window PC_SCALE=sharp "$root/$1" >/dev/null 2>&1) &
    game_pid=$!
    local win
    win="$(game_window)" || { echo "FAIL $name: no window"; failures=$((failures + 1)); return; }
    xdotool windowmove "$win" 0 0 windowsize "$win" "$ww" "$wh"
    [ -n "$keys" ] && xdotool key --window "$win" --delay 30 $keys
    local pw ph x y error="" size=""
    if [ $((3 * ww)) -le $((4 * wh)) ]; then pw=$ww ph=$(((3 * ww + 2) / 4)); else ph=$wh pw=$(((4 * wh + 1) / 3)); fi
    x=$(((ww - pw) / 2)) y=$(((wh - ph) / 2))
    for _ in $(seq 20); do
        sleep 0.3
        import -window "$win" "$work/$name-window.png"
        size="$(identify -format '%wx%h' "$work/$name-window.png")"
        [ "$size" = "${ww}x$wh" ] || continue
        convert "$work/$name-window.png" -crop "${pw}x${ph}+${x}+${y}" +repage -filter box -resize '640x350!' \
            "$work/$name-picture.png"
        error="$(compare -metric RMSE "$work/$name-picture.png" "$work/$name-dump-1.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)"
        awk -v e="$error" 'BEGIN { exit !(e < 0.06) }' && break
    done
    kill -TERM "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
    [ -n "${KEEP_PICTURES:-}" ] && cp "$work/$name-window.png" "$KEEP_PICTURES/" 2>/dev/null
    if [ "$size" = "${ww}x$wh" ] && awk -v e="$error" 'BEGIN { exit !(e < 0.06) }'; then
        echo "ok   $name: the sharp ${ww}x$wh window shows the headless dump (RMSE $error of full scale)"
    else
        echo "FAIL $name: the sharp window ($size) differs from the headless dump (RMSE ${error:-none})"
        failures=$((failures + 1))
    fi
}

if [ -x build/tarnok ]; then
    check_icon tarnok-icon build/dist/pictures/64x64/tarnok.png build/tarnok
    check_sharp tarnok-sharp-800 'x<dump>' 'x' 800 600 build/tarnok
    check_sharp tarnok-sharp-wide 'x<dump>' 'x' 1200 675 build/tarnok
    check tarnok-board 'x<left><left><ret><right><right><ret>' 'x Left Left Return Right Right Return' 0 build/tarnok
    check tarnok-text 'x<left><left><ret><right><right><ret>' 'x Left Left Return Right Right Return' 0 build/tarnok /C
fi
if [ -x build/gusherquest ]; then
    check_icon gusherquest-icon build/dist/pictures/64x64/gusherquest.png build/gusherquest
    # The display question, with the cursor blinking after it (2 scan lines of a cell).
    check gusherquest-question '' '' 16 build/gusherquest
    check_screenshot gusherquest-ega-view 'e Return m' 350 build/gusherquest
    check_screenshot gusherquest-cga-map 'c Return' 200 build/gusherquest
fi
[ "$failures" -eq 0 ] || exit 1
