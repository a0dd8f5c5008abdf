#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display with openbox as its window manager, so that GUI tests
# meet real frames, focus and close requests. The display and the manager end with the command.
set -euo pipefail
xvfb="" wm="" ready=""
home=$(mktemp -d /tmp/vimelo-home.XXXXXX)
cleanup() {
  # shellcheck disable=SC2086
  [ -z "$xvfb$wm" ] || kill $wm $xvfb 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$ready" "$home"
}
trap cleanup EXIT
# Everything here gets a home and XDG folders of its own, so that no setting or saved state of
# whoever runs it (GTK's file chooser reopens as it was last left, for one) reaches the tests.
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# GTK 2's file dialog loses the name of its settings folder (a leak that fails the sanitizer
# run) when it has to make that folder to save its settings; an account that has used a file
# dialog has it already.
mkdir -p "$XDG_CONFIG_HOME/gtk-2.0"

Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>"$home/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$home/display")"
# A window mapped while openbox is still starting may never be managed, so wait until openbox
# says that it has finished starting.
ready="$home/wm-ready"
openbox --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do [ -e "$ready" ] && break; sleep 0.05; done
"$@"
