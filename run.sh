#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Extra arguments go to hopbeat.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/hopbeat --headless --scene Sample "$@"
