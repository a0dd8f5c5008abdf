#!/usr/bin/env bash
# On a 640 x 480 screen the centred window asks for -19, 14: reaching past the screen's left edge,
# not pulled back onto it. (Without a window manager, which could move it, the window stands where
# the program puts it; openbox would pull it onto the screen.)
E2E_SCREEN=640x480x24
. "$(dirname "$0")/lib.sh" "$@"

F="$T/greeting"
make_folder "$F"
start_vimelo "$F"
W=$(wait_window "$MAIN_TITLE")
[ "$(geometry "$W")" = "-19 14 679 451" ] || fail "window at $(geometry "$W")"
xdotool windowfocus --sync "$W"
xdotool key Escape
expect_exit_0 "$VIMELO_PID"
echo "PASS"
