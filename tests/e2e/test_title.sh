#!/usr/bin/env bash
# The program's boxes are titled with its executable's name without the extension: a copy named
# Vimelo.bin shows "Vimelo" on its error box (a broken greeting picture at start) and on its
# message box (H while the greeting text file cannot be created).
. "$(dirname "$0")/lib.sh" "$@"
start_wm

F="$T/greeting"
make_folder "$F"
mv "$F/Vimelo" "$F/Vimelo.bin"
printf 'kein Bild' >"$F/VimeloBild.jpg"
start_vimelo "$F" Vimelo.bin

note "the error box at start"
E=$(wait_box error)
no_window Vimelo.bin || fail "a window is titled Vimelo.bin"
answer_box "$E" Return
W=$(wait_window "$MAIN_TITLE")

note "the message box of H"
rm "$F/VimeloText.txt"
mkdir "$F/VimeloText.txt"
press "$W" h
M=$(wait_box info)
answer_box "$M" Return

press "$W" Escape
expect_exit_0 "$VIMELO_PID"
echo "PASS"
