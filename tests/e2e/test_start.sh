#!/usr/bin/env bash
# A complete start from a demo folder: the frameless window in the middle of the screen with the
# picture where the placement rule puts it, the greeting running through the status bar, the
# greeting music really playing; Esc stops the music and ends the program with exit code 0.
. "$(dirname "$0")/lib.sh" "$@"
start_wm

F="$T/greeting"
make_folder "$F"
before=$(cd "$F" && md5sum VimeloBild.jpg VimeloText.txt VimeloMusik.mp3)

start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")

note "frameless, 679 x 451, centred on the 1024 x 768 screen"
[ "$(geometry "$W")" = "172 158 679 451" ] || fail "window at $(geometry "$W")"
xprop -id "$W" _NET_FRAME_EXTENTS | grep -q '= 0, 0, 0, 0$' || fail "the window has a frame"
# Motif hints: functions and decorations given; move and close only; no decorations.
xprop -id "$W" _MOTIF_WM_HINTS | grep -q '= 0x3, 0x24, 0x0,' ||
  fail "window manager hints: $(xprop -id "$W" _MOTIF_WM_HINTS)"
no_window "Hilfe / Lizenz Vimelo" || fail "the help window shows at start"

note "the picture, scaled to 576 x 432, between x 46 and 621 of the window"
check_demo_picture "$W" "$F"
shot "$T/start.png"
near "$(pixel "$T/start.png" 171 300)" "0,0,0" 0 || fail "something left of the window"

note "the ticker runs"
wait_bar_moves "$W"
wait_bar_moves "$W"

note "one konsole runs the player for the greeting music"
wait_until "the play command" konsole_calls_are 1
[ "$(konsole_calls)" = "$PLAY_CALL_PREFIX$F/VimeloMusik.mp3" ] || fail "konsole got: $(konsole_calls)"
check_greeting_player "$F"
wait_until "the music to sound" sound_grows

note "Esc: the music stops, the program ends with 0, the greeting stays"
press "$W" Escape
expect_exit_0 "$VIMELO_PID"
wait_until "the stop command" konsole_calls_are 2
[ "$(konsole_calls | sed -n 2p)" = "$STOP_CALL" ] || fail "konsole got: $(konsole_calls)"
wait_until "every player to end" players_are "$F" 0
wait_until "the music to stop" sound_still
[ "$(cd "$F" && md5sum VimeloBild.jpg VimeloText.txt VimeloMusik.mp3)" = "$before" ] ||
  fail "the greeting files changed"
echo "PASS"
