#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. The argument names the build preset:
# release (default), asan (AddressSanitizer + UndefinedBehaviorSanitizer) or tsan (the
# concurrency tests under ThreadSanitizer).
set -euo pipefail
cd "$(dirname "$0")"
export CCACHE_BASEDIR="$PWD"
# Debug builds would otherwise hash the folder they are built in, and miss in every other clone.
export CCACHE_NOHASHDIR=true
preset="${1:-release}"
tools/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
