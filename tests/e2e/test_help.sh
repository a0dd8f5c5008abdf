#!/usr/bin/env bash
# H puts the key help back as the greeting, stores it, stops the music and shows the help and
# licence window in a frame of its own, centred at every showing; the main window takes no keys
# meanwhile, and the ticker restarts when the window is closed through the window manager. A
# greeting text file that cannot be created brings the message box instead of the help window.
. "$(dirname "$0")/lib.sh" "$@"
start_wm

HELP="Hilfe / Lizenz Vimelo"
KEY_HELP="B|b-->Auswahl jpg-Bild   T|t-->Eingabe Text   M|m-->Auswahl mp3-Musik   H|h-->Hilfe/Lizenz   Esc-->Ende"

F="$T/greeting"
make_folder "$F"
make_tune "$F/VimeloMusik.mp3" 60
picture=$(md5sum <"$F/VimeloBild.jpg")
music=$(md5sum <"$F/VimeloMusik.mp3")
start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")
wait_until "the greeting's player" players_are "$F" 1
wait_bar_moves "$W"

# The window's frame is placed centred, at (1024 - 583) / 2 and (768 - 344) / 2, as the window
# manager places a window that asks for a position; openbox draws the frame around the inside.
check_help_window() {
  local x y w h left top
  read -r x y w h < <(geometry "$1")
  [ "$w $h" = "583 344" ] || fail "help window inside is $w x $h"
  read -r left _ top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ "$top" -gt 0 ] || fail "the help window has no title bar"
  [ "$((x - left)) $((y - top))" = "220 212" ] || fail "help window frame at $((x - left)),$((y - top))"
}

note "h: the help window, the stored key help, every player stopped"
press "$W" h
Hw=$(wait_window "$HELP")
check_help_window "$Hw"
printf '   %s\n' "$KEY_HELP" | cmp -s - "$F/VimeloText.txt" || fail "greeting file: $(cat -A "$F/VimeloText.txt")"
[ "$(stat -c %s "$F/VimeloText.txt")" -eq 107 ] || fail "the greeting file is not 107 bytes"
wait_until "every player to end" players_are "$F" 0
[ "$(konsole_calls | tail -n 1)" = "$STOP_CALL" ] || fail "konsole got: $(konsole_calls)"

note "the status bar stands still, and the main window takes no keys"
bar_stands_still "$W" || fail "the ticker moved behind the help window"
xdotool windowfocus "$W" 2>/dev/null || true
xdotool key t
sleep 1
no_window Gruss-Text || fail "T reached the main window behind the help window"

note "closed through the window manager: hidden, and the program goes on with the ticker"
xdotool windowmove "$Hw" 20 20
press "$Hw" alt+F4
wait_gone "$HELP"
alive "$VIMELO_PID" || fail "closing the help window ended the program"
wait_bar_moves "$W"
players_are "$F" 0 || fail "closing the help window started music"

note "H again: back in the middle of the screen"
press "$W" H
check_help_window "$(wait_window "$HELP")"
press "$(wait_window "$HELP")" alt+F4
wait_gone "$HELP"
[ "$(md5sum <"$F/VimeloBild.jpg")" = "$picture" ] || fail "H changed the greeting picture"
[ "$(md5sum <"$F/VimeloMusik.mp3")" = "$music" ] || fail "H changed the greeting music"

note "H while the greeting text file cannot be created: the message box, no help window"
rm "$F/VimeloText.txt"
mkdir "$F/VimeloText.txt"
press "$W" M
answer_file_dialog "$F/VimeloMusik.mp3"
wait_until "a player" players_are "$F" 1
press "$W" H
M=$(wait_box info)
no_window "$HELP" || fail "the help window shows after the failed H"
answer_box "$M" Return
sleep 0.5
no_window "$HELP" || fail "the help window shows after the failed H"
players_are "$F" 1 || fail "the failed H stopped the music"
bar_stands_still "$W" || fail "the ticker runs after the failed H"

press "$W" Escape
expect_exit_0 "$VIMELO_PID"
echo "PASS"
