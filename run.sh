#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when there is a display,
# otherwise a headless autoplay of the first song that prints its progress and result. Arguments,
# when given, go to hopbeat instead.
set -euo pipefail
cd "$(dirname "$0")"
export CCACHE_BASEDIR="$PWD"
# Debug builds would otherwise hash the folder they are built in, and miss in every other clone.
export CCACHE_NOHASHDIR=true
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [ $# -gt 0 ]; then
  exec build/release/hopbeat "$@"
elif [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/hopbeat
else
  exec build/release/hopbeat --headless --song 0 --autoplay
fi
