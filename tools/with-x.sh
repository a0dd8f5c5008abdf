#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display with openbox as its window manager, so that GUI tests
# meet real frames, focus and close requests. The display and the manager end with the command.
set -euo pipefail
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4>/tmp/vimelo-xvfb.$$ >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s /tmp/vimelo-xvfb.$$ ] && break; sleep 0.05; done
export DISPLAY=":$(cat /tmp/vimelo-xvfb.$$)"
rm -f /tmp/vimelo-xvfb.$$
# A window mapped while openbox is still starting may never be managed, so wait until openbox
# says that it has finished starting.
ready=$(mktemp /tmp/vimelo-wm-ready.XXXXXX)
rm -f "$ready"
openbox --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
cleanup() { kill "$wm" "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; rm -f "$ready"; }
trap cleanup EXIT
for _ in $(seq 200); do [ -e "$ready" ] && break; sleep 0.05; done
"$@"
