#!/usr/bin/env bash
# The program starts Debian's real konsole with exactly the words of its play and stop commands;
# the music path, spaces and all, is one word. (Without a desktop session konsole may not run its
# command; what counts here is what the program hands it.)
. "$(dirname "$0")/lib.sh" "$@"
start_wm
[ -x /usr/bin/konsole ] || fail "konsole is not installed (tools/install-deps.sh --test)"

F="$T/echte Konsole"
make_folder "$F"
rm "$T/bin/konsole"
VIMELO_PATH="/usr/bin:/bin"

# konsoles: the argument lists of the running konsole processes, words separated by "|".
konsoles() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(cat "$p/comm" 2>/dev/null)" = konsole ] || continue
    tr '\0' '|' 2>/dev/null <"$p/cmdline" && echo
  done
}
has_konsole() { grep -qxF -- "$1" <<<"$(konsoles)"; }

start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")
wait_until "konsole with the play command" \
  has_konsole "konsole|--background-mode|-e|/usr/bin/play|$F/VimeloMusik.mp3|"
press "$W" Escape
expect_exit_0 "$VIMELO_PID"
wait_until "konsole with the stop command" has_konsole "konsole|--background-mode|-e|killall|play|"
echo "PASS"
