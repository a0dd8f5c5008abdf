#!/usr/bin/env bash
# T takes a new greeting line in the input box "Gruss-Text": stored as three spaces, the text and
# LF, and run by the ticker, which stands still while the box is shown. Leaving the box without OK
# keeps the greeting as it was; a greeting text file that cannot be created brings the message box and keeps the
# ticker stopped until a later T succeeds. The next start runs the stored greeting.
. "$(dirname "$0")/lib.sh" "$@"
start_wm

F="$T/greeting"
make_folder "$F"
start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")
wait_bar_moves "$W"

# type_greeting KEY TEXT: T or t, then TEXT typed into the input box and confirmed.
type_greeting() {
  press "$W" "$1"
  I=$(wait_window Gruss-Text)
  note "the ticker stands still while the input box is shown"
  bar_stands_still "$W" || fail "the ticker moved behind the input box"
  focus "$I"
  if [ -n "$2" ]; then xdotool type --delay 30 "$2"; fi
  xdotool key Return
  wait_until "the input box to close" gone_id "$I"
}

note "T with Hallo Welt"
type_greeting T "Hallo Welt"
wait_until "the new greeting file" file_is "$F/VimeloText.txt" '   Hallo Welt\n'
wait_bar_moves "$W"

note "t, then Escape: the greeting stays"
press "$W" t
I=$(wait_window Gruss-Text)
focus "$I"
xdotool type --delay 30 "lost"
xdotool key Escape
wait_until "the input box to close" gone_id "$I"
file_is "$F/VimeloText.txt" '   Hallo Welt\n' || fail "Escape in the input box changed the greeting"
wait_bar_moves "$W"

note "T, then OK on an empty field: the greeting is three spaces"
type_greeting T ""
wait_until "the blank greeting file" file_is "$F/VimeloText.txt" '   \n'
wait_bar_moves "$W"

note "T while the greeting text file cannot be created: the message box, the ticker stays stopped"
rm "$F/VimeloText.txt"
mkdir "$F/VimeloText.txt"
type_greeting T "nirgends"
M=$(wait_box info)
answer_box "$M" Return
bar_stands_still "$W" || fail "the ticker runs after the failed T"
[ -d "$F/VimeloText.txt" ] || fail "the folder in the greeting file's place changed"

note "the next T that succeeds starts the ticker again"
rmdir "$F/VimeloText.txt"
type_greeting t "Gruss aus dem Test"
wait_until "the new greeting file" file_is "$F/VimeloText.txt" '   Gruss aus dem Test\n'
wait_bar_moves "$W"

press "$W" Escape
expect_exit_0 "$VIMELO_PID"

note "the next start runs the stored greeting and leaves it as it is"
start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")
wait_bar_moves "$W"
file_is "$F/VimeloText.txt" '   Gruss aus dem Test\n' || fail "the start changed the greeting file"
press "$W" Escape
expect_exit_0 "$VIMELO_PID"
echo "PASS"
