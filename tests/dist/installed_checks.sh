# SPDX-License-Identifier: MIT
# Checks of an installed tree, shared by the install and the package tests (sourced).
# Each check says what is wrong and makes the test fail; all of them run.

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# check_file_list ROOT EXPECTED: the files and links under ROOT are exactly EXPECTED's.
check_file_list() {
  local got
  got="$(cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort)"
  if ! diff <(LC_ALL=C sort "$2") <(echo "$got") >"$work/files.diff"; then
    fail "installed files differ from the list (< expected, > installed):"
    cat "$work/files.diff" >&2
  fi
}

# check_validators SHARE: menu entries, AppStream metadata, manual pages and icons.
check_validators() {
  local share="$1" f out page size w h
  for f in "$share"/applications/*.desktop; do
    desktop-file-validate "$f" >"$work/out.txt" 2>&1 || fail "desktop-file-validate $f: $(cat "$work/out.txt")"
  done
  for f in "$share"/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net --pedantic "$f" >"$work/out.txt" 2>&1 ||
      fail "appstreamcli validate $f: $(cat "$work/out.txt")"
  done
  for page in tarnok gusherquest tarnok-solve tarnok-desktop; do
    f="$share/man/man6/$page.6.gz"
    out="$(zcat "$f" | groff -ww -man -z 2>&1)" || fail "groff failed on $f"
    [ -z "$out" ] || fail "groff -ww on $f: $out"
    out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$f" 2>&1 >"$work/page.txt")" || fail "man -l failed on $f"
    [ -z "$out" ] || fail "man -l on $f: $out"
    grep -q "^NAME" "$work/page.txt" || fail "man -l $f shows no NAME section"
    [ "$(LC_ALL=C.UTF-8 wc -L <"$work/page.txt")" -le 80 ] ||
      fail "man -l $f has lines wider than 80 columns: $(LC_ALL=C.UTF-8 grep -E '^.{81}' "$work/page.txt")"
  done
  # An icon's size is the name of its folder (the PNG header's width and height).
  for f in "$share"/icons/hicolor/*/apps/*.png; do
    size="$(basename "$(dirname "$(dirname "$f")")")"
    read -r w h < <(od -An -tu1 -j16 -N8 "$f" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "${w}x${h}" = "$size" ] || fail "$f is ${w}x${h}, not $size"
  done
}

# check_menu_entries SHARE BINDIR: each menu entry starts an installed program and names
# an installed icon in every size.
check_menu_entries() {
  local share="$1" bin="$2" f exec icon s
  for f in "$share"/applications/*.desktop; do
    exec="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$f")"
    [ -n "$exec" ] && [ -x "$bin/$exec" ] || fail "$f starts '$exec', which is not a program in $bin"
    icon="$(sed -n 's/^Icon=//p' "$f")"
    for s in 16 24 32 48 64 128 256; do
      [ -f "$share/icons/hicolor/${s}x$s/apps/$icon.png" ] || fail "$f names icon '$icon', not installed at ${s}x$s"
    done
    [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$f names icon '$icon', not installed as scalable"
  done
}

# run_game PROGRAM KEYS EXPECTED_TEXT [ENV...]: PROGRAM played headless in $work/run
# from the key script KEYS ends with status 0 and its last screen dump shows EXPECTED_TEXT.
run_game() {
  local program="$1" keys="$2" expected="$3" status=0
  shift 3
  rm -rf "$work/run" && mkdir -p "$work/run"
  printf '%s' "$keys" >"$work/run/keys.txt"
  # Absolute paths: tarnok-desktop runs the game in another folder.
  (cd "$work/run" && env "$@" PC_DISPLAY=headless PC_KEYS="$work/run/keys.txt" PC_DUMP="$work/run/shot" \
     "$program" >stdout.txt 2>stderr.txt) || status=$?
  [ "$status" -eq 0 ] || fail "$program with keys $keys: status $status, $(cat "$work/run/stderr.txt")"
  grep -qF -- "$expected" "$work/run/shot-1.txt" 2>/dev/null ||
    fail "$program with keys $keys: its screen shows no '$expected'"
}

# check_programs BINDIR VERSION: the installed games play and answer --help and --version;
# tarnok-desktop keeps the saved game in the user's data folder; tarnok-solve answers and
# knows its version.
check_programs() {
  local bin="$1" version="$2" out status
  run_game "$bin/tarnok" '<space><left><left><ret><right><right><ret><dump><esc>' '17  -  19'
  run_game "$bin/gusherquest" '<ret>m<dump>ey<ret>' 'YOUR ACCOUNT BALANCE IS $ 5000000'

  # From the title: M, S (a save), then the standard game, Esc. Each case: the
  # environment, and where the save must be (relative to $work/desktop).
  local setting where
  while read -r setting where; do
    rm -rf "$work/desktop" && mkdir -p "$work/desktop/home" "$work/desktop/cwd"
    setting="${setting//@/$work/desktop}"
    run_game "$bin/tarnok-desktop" 'ms<dump><esc>' 'Marker' HOME="$work/desktop/home" $setting
    [ -f "$work/desktop/$where/tarnok.sav" ] || fail "tarnok-desktop with $setting: no $where/tarnok.sav"
    [ ! -e "$work/run/tarnok.sav" ] || fail "tarnok-desktop with $setting left tarnok.sav in the folder it started in"
  done <<'CASES'
XDG_DATA_HOME=@/data data/tarnok
XDG_DATA_HOME= home/.local/share/tarnok
XDG_DATA_HOME=relative/data home/.local/share/tarnok
CASES
  # A data folder that cannot be made is said, not played around.
  : >"$work/desktop/file"
  status=0
  out="$(cd "$work/desktop" && XDG_DATA_HOME="$work/desktop/file" PC_DISPLAY=headless "$bin/tarnok-desktop" 2>&1)" ||
    status=$?
  [ "$status" -eq 1 ] && [[ "$out" == *"cannot use $work/desktop/file/tarnok"* ]] ||
    fail "tarnok-desktop with a file as XDG_DATA_HOME: status $status, said: $out"

  # --help and --version as the first argument, with no display to be had; anything after
  # it, and any other first argument, is the game's.
  local program option expected
  while read -r program option expected; do
    status=0
    out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u PC_DISPLAY TERM=dumb "$bin/$program" "$option" 2>&1)" || status=$?
    [ "$status" -eq 0 ] && [[ "$out" == "$expected"* ]] || fail "$program $option: status $status, $out"
  done <<CASES
tarnok --help usage: tarnok [/C]
tarnok --version tarnok $version
gusherquest --help usage: gusherquest
gusherquest --version gusherquest $version
CASES
  printf '<dump><space><esc>' >"$work/title.keys"
  for option in "/C --help" --helpx "-c --version"; do
    rm -f "$work/title-1.txt"
    status=0
    # shellcheck disable=SC2086 # the words of $option are the arguments
    out="$(PC_DISPLAY=headless PC_KEYS="$work/title.keys" PC_DUMP="$work/title" "$bin/tarnok" $option 2>&1)" ||
      status=$?
    [ "$status" -eq 0 ] && [ -f "$work/title-1.txt" ] && [[ "$out" != *usage* ]] ||
      fail "tarnok $option: not played (status $status), said: $out"
  done
  status=0
  out="$("$bin/tarnok" --version 2>&1 >/dev/full)" || status=$?
  [ "$status" -eq 2 ] && [[ "$out" == *"cannot write to standard output"* ]] ||
    fail "tarnok --version to a full disk: status $status, said: $out"

  status=0
  out="$("$bin/tarnok-solve" --version 2>&1)" || status=$?
  [ "$status" -eq 0 ] && [ "$out" = "tarnok-solve $version" ] || fail "tarnok-solve --version: status $status, $out"
  status=0
  out="$("$bin/tarnok-solve" --help 2>&1)" || status=$?
  [ "$status" -eq 0 ] && [[ "$out" == *"usage: tarnok-solve"* ]] || fail "tarnok-solve --help: status $status, $out"
  status=0
  out="$("$bin/tarnok-solve" --start 6,12,17-21,26,32 --end 19 2>&1)" || status=$?
  [ "$status" -eq 0 ] && [[ "$out" == *" - 19"* ]] || fail "tarnok-solve on The Cross: status $status, $out"
}
