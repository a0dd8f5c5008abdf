#!/usr/bin/env bash
# A program folder whose path holds spaces works completely: the greeting shows, runs and plays
# (the music path reaches the player as one word), and B, T, M and H all reach the real folder.
. "$(dirname "$0")/lib.sh" "$@"
start_wm

F="$T/Mein Gruss/an alle"
make_folder "$F"
make_tune "$F/VimeloMusik.mp3" 60
S="$T/Meine Dateien"
mkdir -p "$S"
"$CONVERT" -size 960x240 xc:'rgb(20,160,60)' -quality 95 "$S/ein Bild.jpg"
make_tune "$S/ein Lied.mp3" 50 C5

start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")
note "picture, ticker and music"
check_demo_picture "$W" "$F"
wait_bar_moves "$W"
check_greeting_player "$F"
wait_until "the music to sound" sound_grows

note "T writes the greeting into the folder"
press "$W" t
I=$(wait_window Gruss-Text)
focus "$I"
xdotool type --delay 30 "Hallo"
xdotool key Return
wait_until "the new greeting file" file_is "$F/VimeloText.txt" '   Hallo\n'
no_window Vimelo || fail "a box after T"

note "B copies the picture into the folder and shows it"
press "$W" b
answer_file_dialog "$S/ein Bild.jpg"
wait_gone 'Open existing file'
wait_until "the new greeting picture" cmp -s "$S/ein Bild.jpg" "$F/VimeloBild.jpg"
read -r WX WY _ _ < <(geometry "$W")
wide_on_screen() { shot "$T/s.png" && near "$(pic_at "$T/s.png" 0 215)" "20,160,60"; }
wait_until "the new picture on the screen" wide_on_screen
no_window Vimelo || fail "a box after B"

note "M copies the music into the folder and plays it beside the first player"
press "$W" m
ANSWER_SHOT=/tmp/e2e-play/before-return.png answer_file_dialog "$S/ein Lied.mp3"
wait_until "a second player" players_are "$F" 2
cmp -s "$S/ein Lied.mp3" "$F/VimeloMusik.mp3" || fail "the greeting music is not the chosen file"

note "H writes the key help into the folder and stops the music"
press "$W" h
Hw=$(wait_window "Hilfe / Lizenz Vimelo")
[ "$(stat -c %s "$F/VimeloText.txt")" -eq 107 ] || fail "the greeting file is not the key help"
wait_until "every player to end" players_are "$F" 0
press "$Hw" alt+F4
wait_gone "Hilfe / Lizenz Vimelo"

press "$W" Escape
expect_exit_0 "$VIMELO_PID"
echo "PASS"
