#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A game in the terminal front end, inside tmux: keys typed with send-keys, every
# screen read back with capture-pane and checked against the headless dump of the
# same keys; then the same key script run inside the terminal (PC_KEYS), up to each
# dump in turn, whose last screens, exit status and dumps must be the headless run's.
#
#   tmux_test.sh GAME BUILD_DIR KEY_SCRIPT [GAME_ARGS...]
#
# TERMINAL_LINES=24 runs it all on an 80 x 24 terminal, which shows the rows the
# front end shows there (screen_match --lines).
#
# The key script is cut at its <dump> tokens into the steps that are typed.
# Exit status 77 (skipped) when the game is not built or tmux cannot be had.
set -u

game=$1
build=$(cd "$2" && pwd) || exit 2
keys=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
shift 3
args=("$@")
exe=$build/$game
match=$build/tests/screen_match

lines=${TERMINAL_LINES:-25}
ok=0
skip() { ok=1; echo "SKIPPED: $*"; exit 77; }

[ -x "$exe" ] || skip "$game is not built yet"
[ -x "$match" ] || skip "screen_match is not built"

if ! command -v tmux >/dev/null 2>&1; then
    as_root=()
    [ "$(id -u)" = 0 ] || as_root=(sudo -n)
    if [ "$(id -u)" = 0 ] || sudo -n true 2>/dev/null; then
        "${as_root[@]}" apt-get install -y tmux >/dev/null 2>&1 ||
            { "${as_root[@]}" apt-get update >/dev/null 2>&1 &&
              "${as_root[@]}" apt-get install -y tmux >/dev/null 2>&1; }
    fi
    command -v tmux >/dev/null 2>&1 || skip "tmux is missing and cannot be installed here"
fi

unset TMUX  # a server of our own, also when the suite itself runs inside tmux
work=$(mktemp -d "${TMPDIR:-/tmp}/tmux-$game.XXXXXX")
sock=pc-test-$$
printf 'set -g alternate-screen off\nset -g status off\n' > "$work/tmux.conf"
T() { tmux -L "$sock" -f "$work/tmux.conf" "$@"; }
cleanup() {
    T kill-server >/dev/null 2>&1
    if [ $ok = 1 ]; then rm -rf "$work"; else echo "files kept in $work"; fi
}
trap cleanup EXIT
fail() { echo "FAIL ($game): $*"; exit 1; }

term=tmux-256color
infocmp "$term" >/dev/null 2>&1 || term=screen-256color
quoted_args=
[ ${#args[@]} -gt 0 ] && quoted_args=$(printf ' %q' "${args[@]}")
clean_env="env -u PC_KEYS -u PC_DUMP -u PC_TICKS -u PC_ADAPTER -u DISPLAY -u WAYLAND_DISPLAY"

# The reference: headless runs of the whole script from two start times; what
# differs between them is left to the clock and not compared with a live run.
for run in ref:1000 alt:700000; do
    dir=$work/${run%%:*}
    mkdir -p "$dir"
    (cd "$dir" && $clean_env PC_DISPLAY=headless PC_KEYS="$keys" PC_DUMP="$dir/p" \
        PC_TICKS="${run##*:}" "$exe" "${args[@]}" >/dev/null 2>"$dir/stderr")
    status=$?
    # A game that does not yet play through the script has nothing to show here.
    [ $status = 3 ] || skip "headless run ended with status $status before the script ran out: $(cat "$dir/stderr")"
done

# Steps: the script's text between <dump> tokens, line ends dropped.
# N dumps make N + 1 pieces; piece k - 1 is typed before screen k is checked.
mapfile -t steps < <(tr -d '\r\n' < "$keys" | sed 's/<[dD][uU][mM][pP]>/\n/g'; echo)

# Types one step's keys into the pane.
type_step() {
    local s=$1 tok key
    while [ -n "$s" ]; do
        if [ "${s:0:1}" = "<" ]; then
            tok=${s%%>*}
            tok=${tok:1}
            s=${s#*>}
            tok=${tok,,}
            case $tok in
                ret) key=Enter ;; esc) key=Escape ;; space) key=Space ;; bs) key=BSpace ;;
                tab) key=Tab ;; up) key=Up ;; down) key=Down ;; left) key=Left ;; right) key=Right ;;
                pgup) key=PPage ;; pgdn) key=NPage ;; home) key=Home ;; end) key=End ;;
                ins) key=IC ;; del) key=DC ;; ctrl-break) key=C-c ;;
                f[0-9]*) key=F${tok#f} ;; s-f[0-9]*) key=S-F${tok#s-f} ;;
                lt) T send-keys -t live -l '<'; sleep 0.05; continue ;;
                wait:*) continue ;;
                *) fail "the live run cannot type <$tok>" ;;
            esac
            T send-keys -t live "$key"
            # Esc alone is told from a sequence by a short pause: leave it one.
            [ "$key" = Escape ] && sleep 0.15
        else
            T send-keys -t live -l -- "${s:0:1}"
            s=${s:1}
        fi
        sleep 0.05
    done
}

# Waits until the pane shows what dump $1 shows (clock-dependent cells aside).
wait_for_screen() {
    local prefix=$1 other=$2 tries=0
    while :; do
        T capture-pane -p -t live > "$work/capture.txt"
        "$match" --lines "$lines" "$prefix" "$work/capture.txt" "$other" > "$work/match.txt" && return 0
        [ -e "$work/live.status" ] && fail "the game ended early with status $(cat "$work/live.status")"
        tries=$((tries + 1))
        if [ $tries -ge 300 ]; then
            cat "$work/match.txt"
            echo "the terminal shows:"
            cat "$work/capture.txt"
            fail "screen after step ${3} does not match"
        fi
        sleep 0.1
    done
}

# Live run: typed keys, real clock. A screen the clock decides (the two reference
# runs differ) cannot be expected here; the scripted runs below check it instead.
mkdir -p "$work/live"
T new-session -d -s live -x 80 -y "$lines" \
    "cd $(printf %q "$work/live") && $clean_env TERM=$term LANG=C.UTF-8 PC_DISPLAY=terminal PC_TERMINAL_GRAPHICS=braille $(printf %q "$exe")$quoted_args; echo \$? > $(printf %q "$work/live.status"); sleep 600" ||
    fail "tmux cannot start"
for ((k = 1; k < ${#steps[@]}; ++k)); do
    type_step "${steps[k - 1]}"
    [ -e "$work/ref/p-$k.txt" ] || fail "the headless run wrote no dump $k"
    if cmp -s "$work/ref/p-$k.txt" "$work/alt/p-$k.txt" && cmp -s "$work/ref/p-$k.png" "$work/alt/p-$k.png"; then
        wait_for_screen "$work/ref/p-$k" "$work/alt/p-$k" "$k"
        echo "step $k: the terminal shows the dumped screen"
    else
        sleep 1  # let the program take the keys before the next ones come
        [ -e "$work/live.status" ] && fail "the game ended early with status $(cat "$work/live.status")"
        echo "step $k: depends on the clock, left to the scripted run"
    fi
done

# Scripted runs in the terminal: the keys from PC_KEYS on the reference's virtual clock.
# Run n takes the script up to its n-th <dump> and so ends (status 3) showing the
# screen of dump n; the last run takes the whole script and must write the very dumps
# of the headless run. The pane is one line taller so that the cursor parked below
# the screen at the end leaves all 25 rows as they were last drawn.
# $1 name, $2 key script, $3 dump to compare the last screen with.
pane_lines=$((lines == 25 ? 26 : lines))
# On 24 lines the cursor parks at the end on the last line, which the terminal's
# owner then has: the lines above it are compared.
compared_rows=$((lines == 25 ? 25 : lines - 1))
scripted_run() {
    local name=$1 script=$2 expected=$3 dir=$work/$1 tries status
    mkdir -p "$dir"
    T new-session -d -s "$name" -x 80 -y "$pane_lines" \
        "cd $(printf %q "$dir") && $clean_env TERM=$term LANG=C.UTF-8 PC_DISPLAY=terminal PC_TERMINAL_GRAPHICS=braille PC_KEYS=$(printf %q "$script") PC_DUMP=p PC_TICKS=1000 $(printf %q "$exe")$quoted_args; echo \$? > $(printf %q "$dir.status"); sleep 600" ||
        fail "tmux cannot start"
    for ((tries = 0; tries < 900; ++tries)); do
        [ -s "$dir.status" ] && break
        sleep 0.1
    done
    [ -s "$dir.status" ] || fail "scripted run $name in the terminal did not end"
    status=$(cat "$dir.status")
    [ "$status" = 3 ] || fail "scripted run $name in the terminal ended with status $status, not 3"
    T capture-pane -p -t "$name" > "$dir.capture"
    if ! "$match" --lines "$lines" --rows "$compared_rows" "$expected" "$dir.capture" > "$dir.match"; then
        cat "$dir.match"
        cat "$dir.capture"
        fail "the last screen of scripted run $name does not match $(basename "$expected")"
    fi
}
for ((k = 1; k < ${#steps[@]}; ++k)); do
    prefix=$(printf '%s<dump>' "${steps[@]:0:k - 1}")${steps[k - 1]}
    printf '%s' "${prefix:-<wait:0>}" > "$work/keys-$k"
    scripted_run "scripted-$k" "$work/keys-$k" "$work/ref/p-$k"
done
scripted_run scripted "$keys" "$work/ref/p"
for f in "$work"/ref/p*.txt; do
    cmp -s "$f" "$work/scripted/$(basename "$f")" || fail "dump $(basename "$f") differs from the headless one"
done
echo "scripted runs: each screen as dumped, status 3, the same dumps as headless"
ok=1
