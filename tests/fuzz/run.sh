#!/usr/bin/env bash
# Builds the libFuzzer harnesses (preset fuzz) and runs each for a fixed time from a seed corpus
# made of real files, two at a time. LANES_FUZZ_SECONDS sets the time per harness (default 12);
# LANES_FUZZ_RUNS stops each after that many executions instead (a campaign: 2000000);
# LANES_FUZZ_PARALLEL harnesses run at once (default 2); LANES_FUZZ_ONLY="atlas png" runs only
# those. Needs the assets of the default build.
# Prints each harness's executions; fails on any crash, timeout, leak or failed check, and
# leaves the input that did it in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
seconds=${LANES_FUZZ_SECONDS:-12}
runs=${LANES_FUZZ_RUNS:-0}
parallel=${LANES_FUZZ_PARALLEL:-2}
limit=(-max_total_time="$seconds")
if [ "$runs" -gt 0 ]; then limit=(-runs="$runs"); fi
jobs=$(nproc 2>/dev/null || echo 2)
harnesses=(${LANES_FUZZ_ONLY:-progress_text progress_file settings level_text level_code endless_file plist atlas png ogg script})
assets=$root/build/default/assets
if [ ! -d "$assets/ipad" ]; then
  echo "fuzz: no assets in $assets (build the default preset first)" >&2
  exit 1
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
bin=$root/build/fuzz/tests/fuzz
work=$root/build/fuzz/run
rm -rf "$work/seeds" "$work/logs"
mkdir -p "$work/seeds" "$work/logs" "$root/build/fuzz/artifacts"
ASAN_OPTIONS=detect_leaks=0 "$bin/lanes-fuzz-seeds" "$assets" "$work/seeds"

run_one() {
  local name=$1
  local corpus=$work/corpus/$name
  mkdir -p "$corpus"
  cp -n "$work/seeds/$name/"* "$corpus/" 2>/dev/null || true
  # Every seed whole (a cut seed is a different file): at least 8 KB, else the largest seed.
  local max_len largest
  largest=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -1)
  max_len=$(( ${largest:-0} > 8192 ? ${largest:-0} : 8192 ))
  # A single allocation over 1 GB is a finding (nothing we read needs a tenth of it); the whole
  # process may grow further over a long campaign.
  if "$bin/$name" $limit_args -timeout=10 -malloc_limit_mb=1024 -rss_limit_mb=4096 -max_len="$max_len" \
      -print_final_stats=1 -artifact_prefix="$root/build/fuzz/artifacts/$name-" \
      "$corpus" >"$work/logs/$name.log" 2>&1; then
    local runs
    runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$work/logs/$name.log" | grep -o '[0-9]*$')
    printf 'fuzz: %-14s %10s executions, no crash, timeout or leak\n' "$name" "$runs"
  else
    printf 'fuzz: %-14s FAILED (log: %s)\n' "$name" "$work/logs/$name.log"
    grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$work/logs/$name.log" | head -5
    return 1
  fi
}
export -f run_one
limit_args=${limit[*]}
# The script harness plays the game on the built assets.
export LANES_FUZZ_ASSETS=$assets
export bin work limit_args root

status=0
printf '%s\n' "${harnesses[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one {}' || status=1
exit $status
