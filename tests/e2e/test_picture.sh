#!/usr/bin/env bash
# B chooses a new greeting picture through the file dialog: copied into the folder and shown at
# once, placed by the rule. Cancel changes nothing; a file that is no JPEG picture brings the error
# box and loses nothing; a chosen path that does not exist brings the message box.
. "$(dirname "$0")/lib.sh" "$@"
start_wm

F="$T/greeting"
make_folder "$F"
P="$T/pictures"
mkdir -p "$P"
# 960 x 240 is drawn at 693 x 173: over the window's whole width, from y 129 to 301.
"$CONVERT" -size 960x240 xc:'rgb(20,160,60)' -quality 95 "$P/wide.jpg"
echo "no picture" >"$P/text.jpg"
ln -s "$P/gone.jpg" "$P/dangling.jpg"
green="20,160,60"

start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")
check_demo_picture "$W" "$F"
demo=$(md5sum <"$F/VimeloBild.jpg")

wide_shown() {
  local s="$T/wide.png" y bg
  shot "$s"
  bg=$(pic_at "$s" 339 20)
  near "$bg" "$green" || [ "$(pic_at "$s" 339 128)" != "$bg" ] && return 1
  for y in 129 215 301; do
    near "$(pic_at "$s" 0 $y)" "$green" && near "$(pic_at "$s" 678 $y)" "$green" || return 1
  done
  [ "$(pic_at "$s" 339 302)" = "$bg" ] && [ "$(pic_at "$s" 339 429)" = "$bg" ]
}

note "B, Cancel: nothing changes"
press "$W" B
D=$(wait_window 'Open existing file')
answer_box "$D" Escape
no_window Vimelo || fail "a box after Cancel"
[ "$(md5sum <"$F/VimeloBild.jpg")" = "$demo" ] || fail "Cancel changed the picture"

note "b with a 960 x 240 picture: copied and shown at once"
press "$W" b
answer_file_dialog "$P/wide.jpg"
wait_gone 'Open existing file'
wait_until "the new picture on the screen" wide_shown
cmp -s "$P/wide.jpg" "$F/VimeloBild.jpg" || fail "the greeting picture is not the chosen file"

note "B with a text file named .jpg: the error box, the greeting picture stays"
press "$W" B
answer_file_dialog "$P/text.jpg"
E=$(wait_box error)
note "the ticker goes on behind the error box"
wait_bar_moves "$W"
answer_box "$E" Return
alive "$VIMELO_PID" || fail "OK in the error box ended the program"
cmp -s "$P/wide.jpg" "$F/VimeloBild.jpg" || fail "a file that is no picture replaced the greeting picture"
wide_shown || fail "the window lost its picture"

note "B with a path that leads nowhere: the message box, nothing else"
press "$W" B
answer_file_dialog "$P/dangling.jpg"
M=$(wait_box info)
answer_box "$M" Return
cmp -s "$P/wide.jpg" "$F/VimeloBild.jpg" || fail "the greeting picture changed"
alive "$VIMELO_PID" || fail "the program ended"

press "$W" Escape
expect_exit_0 "$VIMELO_PID"
echo "PASS"
