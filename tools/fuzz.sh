#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, ASan + UBSan), replays every target's seed corpus, then
# fuzzes every target for the given number of seconds (default 60), two targets at a time.
# New inputs and findings go to build/fuzz/work/<target>/; the exit status is non-zero when a
# replay or a run found a crash, a leak, a time-out or a budget overrun.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"
# Debug builds would otherwise hash the folder they are built in, and miss in every other clone.
export CCACHE_NOHASHDIR=true
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# The 100 ms bound per input is checked inside each target on CPU time (fuzz/FuzzBudget.h); the
# wall-clock -timeout only catches hangs, with room for a loaded machine.
export HB_FUZZ_SECONDS="$seconds"
fuzz_one() {
  local target="$1" bin="build/fuzz/fuzz/$1" seeds="fuzz/corpus/$1" work="build/fuzz/work/$1"
  mkdir -p "$work/corpus" "$work/artifacts"
  if ! "$bin" -runs=0 "$seeds" >"$work/replay.log" 2>&1; then
    echo "$target: the seed corpus fails; see $work/replay.log"
    return 1
  fi
  local status=0
  # A fixed seed keeps a CI run reproducible: the same inputs are tried in the same order each time.
  "$bin" -seed="${HB_FUZZ_SEED:-1}" -timeout=10 -rss_limit_mb=2048 -max_len=1048576 -max_total_time="$HB_FUZZ_SECONDS" -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" "$seeds" >"$work/run.log" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/run.log")
  if [ "$status" -ne 0 ]; then
    echo "$target: FAILED after ${runs:-?} executions; see $work/run.log and $work/artifacts/"
    return 1
  fi
  echo "$target: ${runs:-?} executions, no finding"
}
export -f fuzz_one

targets=$(sed -n 's/^hb_add_fuzz_target(\(fuzz_[a-z_]*\).*/\1/p' fuzz/CMakeLists.txt)
printf '%s\n' $targets | xargs -P 2 -I{} bash -c 'fuzz_one "$@"' _ {}
