#!/usr/bin/env bash
# The roads out of the program, all with exit code 0: a close request of the window manager
# (the music plays on, no stop command), Esc (the music stops), and Cancel in the error box. Esc
# without a konsole to start the stop command brings the error box and the program goes on.
. "$(dirname "$0")/lib.sh" "$@"
start_wm

F="$T/greeting"
make_folder "$F"
make_tune "$F/VimeloMusik.mp3" 60

note "the window manager's close (openbox: alt+F4): exit code 0, the music plays on"
start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")
wait_until "the greeting's player" players_are "$F" 1
press "$W" alt+F4
expect_exit_0 "$VIMELO_PID"
sleep 0.5
[ "$(konsole_call_count)" -eq 1 ] || fail "konsole got: $(konsole_calls)"
players_are "$F" 1 || fail "the player stopped"
wait_until "the music to sound" sound_grows
kill "$(players "$F")"
wait_until "the player to end" players_are "$F" 0

note "Esc without konsole: the error box, and the program goes on"
: >"$KONSOLE_CALLS"
start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")
wait_until "the greeting's player" players_are "$F" 1
mv "$T/bin/konsole" "$T/konsole.away"
press "$W" Escape
E=$(wait_box error)
answer_box "$E" Return
alive "$VIMELO_PID" || fail "the program ended"
players_are "$F" 1 || fail "the player stopped"
wait_bar_moves "$W"

note "Esc once konsole is back: the music stops, exit code 0"
mv "$T/konsole.away" "$T/bin/konsole"
press "$W" Escape
expect_exit_0 "$VIMELO_PID"
wait_until "every player to end" players_are "$F" 0
[ "$(konsole_calls)" = "$PLAY_CALL_PREFIX$F/VimeloMusik.mp3"$'\n'"$STOP_CALL" ] ||
  fail "konsole got: $(konsole_calls)"

note "no konsole at start: the error box before any window; Cancel ends with exit code 0"
mv "$T/bin/konsole" "$T/konsole.away"
start_vimelo "$F"
E=$(wait_box error)
no_window "$MAIN_TITLE" || fail "the main window shows behind the error box"
answer_box "$E" Escape
expect_exit_0 "$VIMELO_PID"
no_window "$MAIN_TITLE" || fail "the main window showed after Cancel"
echo "PASS"
