#!/usr/bin/env bash
# M chooses new greeting music: copied into the folder and played by one more player beside the
# one already running; a chosen path that does not exist brings the message box. H and Esc stop
# every player. Real SoX players, their sound going to a file.
. "$(dirname "$0")/lib.sh" "$@"
start_wm

F="$T/greeting"
make_folder "$F"
# Long pieces, so that every player still runs when the test looks for it.
make_tune "$F/VimeloMusik.mp3" 60 A4
S="$T/music"
mkdir -p "$S"
make_tune "$S/other.mp3" 50 C5
ln -s "$S/gone.mp3" "$S/dangling.mp3"

start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")
wait_until "the greeting's player" players_are "$F" 1
first=$(players "$F")
wait_until "the music to sound" sound_grows

note "M with another piece: copied, and a second player beside the first"
press "$W" M
answer_file_dialog "$S/other.mp3"
wait_until "a second player" players_are "$F" 2
grep -qx "$first" <<<"$(players "$F")" || fail "the first player was stopped"
cmp -s "$S/other.mp3" "$F/VimeloMusik.mp3" || fail "the greeting music is not the chosen file"
[ "$(konsole_calls | sed -n 2p)" = "$PLAY_CALL_PREFIX$F/VimeloMusik.mp3" ] ||
  fail "konsole got: $(konsole_calls)"

note "m with a path that leads nowhere: the message box, the players go on"
press "$W" m
answer_file_dialog "$S/dangling.mp3"
B=$(wait_box info)
answer_box "$B" Return
players_are "$F" 2 || fail "the players changed"
cmp -s "$S/other.mp3" "$F/VimeloMusik.mp3" || fail "the greeting music changed"

note "m, Cancel: nothing"
press "$W" m
D=$(wait_window 'Open existing file')
answer_box "$D" Escape
players_are "$F" 2 || fail "the players changed"

note "H stops every player"
press "$W" H
wait_window "Hilfe / Lizenz Vimelo" >/dev/null
wait_until "every player to end" players_are "$F" 0
wait_until "the music to stop" sound_still
[ "$(konsole_calls | tail -n 1)" = "$STOP_CALL" ] || fail "konsole got: $(konsole_calls)"
press "$(wait_window "Hilfe / Lizenz Vimelo")" alt+F4
wait_gone "Hilfe / Lizenz Vimelo"
players_are "$F" 0 || fail "closing the help window started music"

note "M after H plays again; Esc stops it"
press "$W" M
answer_file_dialog "$S/other.mp3"
wait_until "a player" players_are "$F" 1
wait_until "the music to sound" sound_grows
press "$W" Escape
expect_exit_0 "$VIMELO_PID"
wait_until "every player to end" players_are "$F" 0
wait_until "the music to stop" sound_still
echo "PASS"
