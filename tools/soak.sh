#!/usr/bin/env bash
# The soak run: N songs back to back from the menu under autoplay, with the local ad network
# failing at random. Usage: tools/soak.sh [N] [preset]  (N 200, preset release by default; the
# asan preset adds LeakSanitizer's check at exit). Builds the soak test, runs it and prints its
# figures: memory after song 10 and after song N, and the analytics totals.
set -euo pipefail
cd "$(dirname "$0")/.."
songs="${1:-200}"
preset="${2:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target reliability_soak_tests hb_assets
HOPBEAT_SOAK_SONGS="$songs" "build/$preset/tests/reliability/reliability_soak_tests"
