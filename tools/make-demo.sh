#!/usr/bin/env bash
# Lays out a demo greeting: DEST gets a fresh copy of the Vimelo binary and, where they are
# missing, a greeting picture, text and music of the project's own making. Files that are already
# there are the user's greeting and stay as they are, so running this again only updates the
# program.
# Usage: make-demo.sh BINARY DEST
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BINARY DEST" >&2
  exit 2
fi
binary=$1
dest=$2
painter="$(dirname "$binary")/demo_picture"

[ -x "$binary" ] || { echo "$0: no program at $binary" >&2; exit 1; }
mkdir -p "$dest"

# Copied beside and renamed into place: a Vimelo that runs from DEST keeps its old binary and the
# next start gets the new one ("text file busy" otherwise).
cp "$binary" "$dest/.Vimelo.new"
chmod 755 "$dest/.Vimelo.new"
mv -f "$dest/.Vimelo.new" "$dest/Vimelo"

# Each greeting file is made under a temporary name and renamed once complete, so an interrupted
# run leaves no half-made greeting that a later run would keep.
if [ ! -e "$dest/VimeloBild.jpg" ]; then
  [ -x "$painter" ] || { echo "$0: no demo_picture beside $binary" >&2; exit 1; }
  "$painter" "$dest/.VimeloBild.new.jpg"
  mv "$dest/.VimeloBild.new.jpg" "$dest/VimeloBild.jpg"
fi

if [ ! -e "$dest/VimeloText.txt" ]; then
  printf '   Herzliche Gruesse von Vimelo! Viel Freude mit Bild, Lauftext und Musik.\n' \
    >"$dest/.VimeloText.new"
  mv "$dest/.VimeloText.new" "$dest/VimeloText.txt"
fi

# "Alle meine Entchen", plucked, with a little room around it: about 14 seconds.
tune() {
  local beat=0.36 chains=() note len
  for note in C4:1 D4:1 E4:1 F4:1 G4:2 G4:2 A4:1 A4:1 A4:1 A4:1 G4:4 A4:1 A4:1 A4:1 A4:1 G4:4 \
              F4:1 F4:1 F4:1 F4:1 E4:2 E4:2 D4:1 D4:1 D4:1 D4:1 C4:4; do
    len=$(awk -v b="$beat" -v n="${note#*:}" 'BEGIN { printf "%.2f", b * n }')
    chains+=(synth "$len" pluck "${note%:*}" : )
  done
  unset 'chains[${#chains[@]}-1]'
  sox -q -n -r 44100 -c 2 -b 16 "$1" "${chains[@]}"
}

if [ ! -e "$dest/VimeloMusik.mp3" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  tune "$work/notes.wav"
  sox -q "$work/notes.wav" "$dest/.VimeloMusik.new.mp3" gain -6 reverb 40 fade 0 -0 1.5
  mv "$dest/.VimeloMusik.new.mp3" "$dest/VimeloMusik.mp3"
fi
