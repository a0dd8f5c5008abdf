#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vimelo need.
# Safe to run again: only packages that are missing are installed.
set -euo pipefail

build=(build-essential cmake pkg-config libgtk2.0-dev libjpeg62-turbo-dev)
run=(sox libsox-fmt-mp3 psmisc konsole)
test=(libgtest-dev libbenchmark-dev xvfb openbox xdotool x11-utils imagemagick
      clang libclang-rt-14-dev procps libxdamage-dev e2fsprogs)

wanted=("${build[@]}" "${run[@]}")
if [ "${1:-}" = "--test" ]; then wanted+=("${test[@]}"); fi

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
