# Shared by the end-to-end tests: each test sources this file with the path of the Vimelo binary
# as its first argument. It gets a world of its own: a private process namespace (so that the
# program's `killall play` meets only this test's players), a temporary folder with its own HOME
# and sound settings, and its own X display with openbox. Everything ends with the test.
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 PATH-TO-VIMELO" >&2
  exit 2
fi

# The X server runs outside the test's process namespace: X servers recognise each other's
# displays by the process ids in their lock files, which only make sense in the namespace that
# holds all of them. The rest of the test runs in a process namespace of its own, so that the
# program's `killall play` meets only this test's players and every process that the test leaves
# behind ends with it.
if [ -z "${VIMELO_E2E_INSIDE:-}" ]; then
  export VIMELO_E2E_INSIDE=1
  displayfile=$(mktemp /tmp/vimelo-e2e-display.XXXXXX)
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp 3>"$displayfile" \
    >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 300); do [ -s "$displayfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$displayfile")"
  rm -f "$displayfile"
  [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start" >&2; kill "$xvfb"; exit 1; }
  inner=(bash "$0" "$@")
  for ns in "--pid --fork --mount-proc" "--user --map-root-user --pid --fork --mount-proc"; do
    # shellcheck disable=SC2086
    if unshare $ns true 2>/dev/null; then
      inner=(unshare $ns --kill-child bash "$0" "$@")
      break
    fi
  done
  [ "${inner[0]}" = unshare ] ||
    echo "note: no private process namespace; the program's killall reaches other players" >&2
  rc=0
  "${inner[@]}" || rc=$?
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  exit "$rc"
fi

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SOURCE_DIR=$(cd "$E2E_DIR/../.." && pwd)
VIMELO_BIN=$(realpath "$1")
CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || CONVERT=convert

# Generous: the tests wait for the program, they never time it.
WAIT_SECONDS=${WAIT_SECONDS:-30}

T=$(mktemp -d /tmp/vimelo-e2e.XXXXXX)
E2E_PIDS=()
e2e_cleanup() {
  local rc=$? pid
  if [ "$rc" -ne 0 ]; then
    echo "--- test failed ($rc); what the program and its helpers said:" >&2
    echo "== processes" >&2
    ps -eo pid,ppid,stat,args >&2 || true
    for f in "$T"/*.log "$T"/*.calls; do [ -f "$f" ] && { echo "== $f" >&2; tail -n 30 "$f" >&2; }; done
    if [ -n "${DISPLAY:-}" ]; then
      import -window root "$T/failure.png" 2>/dev/null &&
        cp "$T/failure.png" "/tmp/vimelo-e2e-failure-$(basename "$0" .sh).png" 2>/dev/null &&
        echo "screen at failure: /tmp/vimelo-e2e-failure-$(basename "$0" .sh).png" >&2
    fi
  fi
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  # As the first process of a namespace of our own, we end whatever else still runs in it:
  # players and the pacers that write into the folder that is about to go.
  if [ $$ -eq 1 ]; then kill -KILL -1 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$T"
  exit "$rc"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

note() { echo "# $*"; }

# wait_until DESCRIPTION COMMAND...: retries COMMAND until it succeeds, fails the test after
# WAIT_SECONDS.
wait_until() {
  local what=$1 i
  shift
  for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  fail "gave up waiting for: $what"
}

# --- the test's own home: no trace in the user's, and the sound goes to a file --------------------

export HOME="$T/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$HOME/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
export LC_ALL=C.UTF-8
SOUND="$T/sound.raw"
: >"$SOUND"

# ALSA's null device takes sound as fast as it comes, so a player would be done in a blink. The
# file plugin hands what is played to this pacer, which passes it on to the sound file at about
# the speed of playing (16-bit stereo at 44.1 kHz), so that players live as long as their music.
cat >"$T/pace.sh" <<'EOF'
out=$1
while r=$(dd bs=17640 count=1 iflag=fullblock status=noxfer 2>&1 >>"$out"); do
  case $r in 0+0*) break ;; esac
  sleep 0.1
done
EOF
cat >"$HOME/.asoundrc" <<EOF
pcm.!default {
  type file
  slave.pcm "null"
  file "|exec sh $T/pace.sh $SOUND"
  format "raw"
}
EOF
export AUDIODRIVER=alsa AUDIODEV=default
# SoX reads its global options from here: no progress display filling the logs.
export SOX_OPTS=-q

# --- konsole: a stand-in that does what the program relies on -------------------------------------

# Runs the words behind "-e" in the background, detached, as `konsole --background-mode` does, and
# notes each call in konsole.calls, one line of words separated by "|".
mkdir -p "$T/bin"
cat >"$T/bin/konsole" <<EOF
#!/bin/sh
calls="$T/konsole.calls"
EOF
cat >>"$T/bin/konsole" <<'EOF'
PATH=/usr/sbin:/usr/bin:/sbin:/bin
line=""
for w in "$@"; do line="$line|$w"; done
printf '%s\n' "${line#|}" >>"$calls"
while [ $# -gt 0 ] && [ "$1" != "-e" ]; do shift; done
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || exit 0
setsid "$@" </dev/null >>"${calls%.calls}.log" 2>&1 &
EOF
chmod +x "$T/bin/konsole"
export PATH="$T/bin:/usr/bin:/bin:$PATH"
KONSOLE_CALLS="$T/konsole.calls"

konsole_calls() { [ -f "$KONSOLE_CALLS" ] && cat "$KONSOLE_CALLS" || true; }
konsole_call_count() { konsole_calls | grep -c . || true; }

PLAY_CALL_PREFIX="--background-mode|-e|/usr/bin/play|"
STOP_CALL="--background-mode|-e|killall|play"

# --- the X display ----------------------------------------------------------------------------------

# A window mapped while openbox is still starting may never be managed: openbox tells when it
# has finished starting by running its startup command.
start_wm() {
  openbox --startup "touch $T/openbox.ready" >"$T/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  wait_until "openbox to manage the screen" wm_running
}
wm_running() { [ -e "$T/openbox.ready" ]; }

# --- program folders and the program ----------------------------------------------------------------

# make_folder DIR: a demo program folder laid out by tools/make-demo.sh from this build.
make_folder() {
  bash "$SOURCE_DIR/tools/make-demo.sh" "$VIMELO_BIN" "$1" >"$T/make-demo.log" 2>&1 ||
    fail "make-demo.sh failed for $1"
}

# start_vimelo DIR [NAME]: starts DIR/Vimelo, or the program under another NAME in DIR, from
# another working folder; sets VIMELO_PID. Its search path holds only the test's stand-ins
# (VIMELO_PATH), so that it never meets a real konsole by chance and a test can take konsole away.
VIMELO_PATH="$T/bin"
start_vimelo() {
  mkdir -p "$T/cwd"
  (cd "$T/cwd" && PATH="$VIMELO_PATH" exec "$1/${2:-Vimelo}") >>"$T/vimelo.log" 2>&1 &
  VIMELO_PID=$!
  E2E_PIDS+=($!)
}

# wait_exit PID: waits for the program to end and puts its exit code into EXIT_CODE. (Not in a
# subshell: only the shell that started the program can collect its exit code.)
wait_exit() {
  local i
  for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
    if ! alive "$1"; then
      EXIT_CODE=0
      wait "$1" || EXIT_CODE=$?
      return 0
    fi
    sleep 0.1
  done
  fail "program $1 did not end"
}
# expect_exit_0 PID: the program ends, with exit code 0.
expect_exit_0() {
  wait_exit "$1"
  [ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
}

alive() { kill -0 "$1" 2>/dev/null && [ "$(ps -o stat= -p "$1" | cut -c1)" != Z ]; }

# --- windows ----------------------------------------------------------------------------------------

MAIN_TITLE='Vimelorand (Vimelo)'

# visible_window TITLE: prints the id of the one visible window with exactly this title.
visible_window() {
  local id name
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    name=$(xdotool getwindowname "$id" 2>/dev/null) || continue
    if [ "$name" = "$1" ]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

# wait_window TITLE: waits until a window of that title is shown (mapped and viewable) and prints
# its id.
wait_window() {
  local id i
  for ((i = 0; i < WAIT_SECONDS * 10; i++)); do
    if id=$(visible_window "$1") && viewable "$id"; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  fail "no window \"$1\" came up"
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# wait_gone TITLE: waits until no window of that title is shown.
wait_gone() { wait_until "window \"$1\" to go" no_window "$1"; }
no_window() { ! visible_window "$1" >/dev/null; }

# geometry ID: prints "x y width height" of the window's inside, on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                            /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# focus ID: gives the window the keyboard, as a click into it would.
focus() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
  wait_until "window $1 to have the keyboard" has_focus "$1"
}
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# press ID KEY...: types keys into the window once it has the keyboard.
press() {
  local id=$1
  shift
  focus "$id"
  xdotool key --clearmodifiers "$@"
}

# answer_file_dialog PATH: answers the shown GTK file dialog by typing PATH into its location field.
# The dialog opens on "Recently Used", which takes neither ctrl+L nor a typed "/", so the keys first
# pick the last of the places ("File System", alt+P then End) to get the folder view. There a
# typed "/" opens the location field (the settings below keep it a field rather than a path bar)
# with the keyboard in it; ctrl+A takes what it holds, and the typed path replaces it.
mkdir -p "$XDG_CONFIG_HOME/gtk-2.0"
printf '[Filechooser Settings]\nLocationMode=filename-entry\nShowHidden=false\n' \
  >"$XDG_CONFIG_HOME/gtk-2.0/gtkfilechooser.ini"
answer_file_dialog() {
  local dialog
  dialog=$(wait_window 'Open existing file')
  focus "$dialog"
  sleep 0.3
  xdotool key --clearmodifiers alt+p
  sleep 0.3
  xdotool key End
  sleep 0.5
  xdotool type /
  sleep 0.5
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
  sleep 0.5
  xdotool key Return
  wait_until "the file dialog to close" gone_id "$dialog"
}

# --- the screen -------------------------------------------------------------------------------------

# shot FILE: a screenshot of the whole screen.
shot() { import -window root "$1"; }

# pixel FILE X Y: the colour at a point as "r,g,b" (0-255).
pixel() {
  "$CONVERT" "$1" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# crop_sum FILE GEOMETRY: a fingerprint of a part of the screen.
crop_sum() { "$CONVERT" "$1" -crop "$2" +repage rgb:- | md5sum | cut -d' ' -f1; }

# near "r,g,b" "r,g,b" [TOLERANCE]: true when the two colours differ by at most TOLERANCE in each part.
near() {
  local tol=${3:-24}
  awk -v a="$1" -v b="$2" -v t="$tol" 'BEGIN { split(a, p, ","); split(b, q, ",");
    for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d < 0) d = -d; if (d > t) exit 1 } }'
}

# --- players ----------------------------------------------------------------------------------------

# players DIR: the pids of the running `/usr/bin/play` processes that play a file in DIR.
players() {
  local p args
  for p in /proc/[0-9]*; do
    args=$(tr "\\0" "\\n" 2>/dev/null <"$p/cmdline") || continue
    [ "$(sed -n 1p <<<"$args")" = /usr/bin/play ] || continue
    case "$(sed -n 2p <<<"$args")" in "$1"/*) echo "${p#/proc/}" ;; esac
  done
}
player_count() { players "$1" | grep -c . || true; }

# check_greeting_player DIR: one player runs, with DIR's greeting music as its one word.
check_greeting_player() {
  local pid
  wait_until "the greeting's player" players_are "$1" 1
  pid=$(players "$1")
  [ "$(tr '\0' '|' <"/proc/$pid/cmdline")" = "/usr/bin/play|$1/VimeloMusik.mp3|" ] ||
    fail "player runs $(tr '\0' ' ' <"/proc/$pid/cmdline")"
}

sound_size() { stat -c %s "$SOUND"; }
# sound_grows: the sound file grows while we look.
sound_grows() {
  local before
  before=$(sound_size)
  sleep 0.5
  [ "$(sound_size)" -gt "$before" ]
}

# sound_still: the sound file stays the same size while we look.
sound_still() {
  local before
  before=$(sound_size)
  sleep 0.5
  [ "$(sound_size)" -eq "$before" ]
}

# make_tune FILE SECONDS [NOTE]: an MP3 of a plucked note, repeated for about SECONDS seconds.
make_tune() {
  local chains=() i
  for ((i = 0; i < $2; i++)); do chains+=(synth 0.5 pluck "${3:-A4}" synth 0.5 pluck E5 :); done
  unset 'chains[-1]'
  sox -q -n -r 44100 -c 2 "$1" "${chains[@]}"
}

# --- what the program shows -------------------------------------------------------------------------

# bar_sum ID: a fingerprint of the main window's status bar as the screen shows it now.
bar_sum() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  shot "$T/bar.png"
  crop_sum "$T/bar.png" "679x21+$x+$((y + 430))"
}
# wait_bar_moves ID: waits until the status bar shows something other than now.
wait_bar_moves() {
  BAR_BEFORE=$(bar_sum "$1")
  wait_until "the status bar to move" bar_differs "$1"
}
bar_differs() { [ "$(bar_sum "$1")" != "$BAR_BEFORE" ]; }
# bar_stands_still ID: over more than three ticks, the status bar does not change.
bar_stands_still() {
  local before
  before=$(bar_sum "$1")
  sleep 1.5
  [ "$(bar_sum "$1")" = "$before" ]
}

# box_kind ID: "error" when the box shows the red error icon at its left, else "info".
box_kind() {
  local x y w h
  read -r x y w h < <(geometry "$1")
  shot "$T/box.png"
  if "$CONVERT" "$T/box.png" -crop "70x70+$x+$y" +repage -depth 8 txt:- |
    awk -F'[()]' 'NR > 1 { split($2, c, ","); if (c[1] > 180 && c[2] < 90 && c[3] < 90) red++ }
                  END { exit !(red > 50) }'; then
    echo error
  else
    echo info
  fi
}

# wait_box KIND: waits for the program's own box (titled with the executable's name, "Vimelo")
# and checks that it is an error box or a message box; prints its id.
wait_box() {
  local id kind
  id=$(wait_window Vimelo)
  sleep 0.3
  [ "$(xprop -id "$id" _NET_WM_WINDOW_TYPE)" = \
    "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" ] || fail "box $id is no dialog"
  kind=$(box_kind "$id")
  [ "$kind" = "$1" ] || fail "expected an $1 box, found an $kind box"
  echo "$id"
}

# answer_box ID KEY: answers a box with a key and waits until it is gone.
answer_box() {
  focus "$1"
  xdotool key "$2"
  wait_until "box $1 to close" gone_id "$1"
}
gone_id() { ! viewable "$1"; }

# pic_at FILE X Y: the colour at a point of the main window, in a screenshot.
pic_at() { pixel "$1" $((WX + $2)) $((WY + $3)); }

# The demo picture (800 x 600) is drawn at 576 x 432 from x 46 to 621 of the window, the window's
# own colour beside it. check_demo_picture ID FOLDER checks this on the screen, once it is drawn.
check_demo_picture() {
  read -r WX WY _ _ < <(geometry "$1")
  DEMO_FOLDER_PICTURE="$2/VimeloBild.jpg"
  wait_until "the demo picture on the screen" demo_picture_shown "$1"
}
demo_picture_shown() {
  local s="$T/pic.png" bg y
  shot "$s"
  bg=$(pic_at "$s" 5 200)
  [ "$(pic_at "$s" 5 10)" = "$bg" ] && [ "$(pic_at "$s" 670 300)" = "$bg" ] || return 1
  for y in 10 215 420; do
    [ "$(pic_at "$s" 45 $y)" = "$bg" ] && [ "$(pic_at "$s" 622 $y)" = "$bg" ] || return 1
    [ "$(pic_at "$s" 46 $y)" != "$bg" ] && [ "$(pic_at "$s" 621 $y)" != "$bg" ] || return 1
  done
  # What lies between those edges is the picture itself, scaled.
  "$CONVERT" "$s" -crop "576x430+$((WX + 46))+$WY" +repage "$T/pic-shown.png"
  "$CONVERT" "$DEMO_FOLDER_PICTURE" -resize 576x432\! -crop 576x430+0+0 +repage "$T/pic-want.png"
  local rmse
  rmse=$(compare -metric RMSE "$T/pic-shown.png" "$T/pic-want.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v e="$rmse" 'BEGIN { exit !(e < 0.05) }'
}
DEMO_FOLDER_PICTURE=""

# file_is FILE TEXT: the file holds exactly TEXT (printf format).
file_is() {
  local want
  want=$(mktemp "$T/want.XXXXXX")
  # shellcheck disable=SC2059
  printf "$2" >"$want"
  cmp -s "$1" "$want"
}

# For wait_until, which needs commands that look anew at each try:
players_are() { [ "$(player_count "$1")" -eq "$2" ]; }
konsole_calls_are() { [ "$(konsole_call_count)" -eq "$1" ]; }
