#!/usr/bin/env bash
# Runs one fuzzer for a bounded time from its seeds and prints one line of figures. Exits
# non-zero when the fuzzer crashes, breaks an invariant or ends in any other way than running out
# of time; then its whole report is printed (less the progress lines) and the input that failed
# is kept in the current folder. New inputs go to a scratch folder, so the seeds in the
# repository stay as they are.
#   run_fuzzer.sh FUZZER SEED_FOLDER [SECONDS]
set -uo pipefail
fuzzer=$1
seeds=$2
seconds=${3:-20}
name=$(basename "$fuzzer")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/corpus"

status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$PWD/$name-" "$scratch/corpus" "$seeds" >"$scratch/log" 2>&1 || status=$?

figure() { sed -n "s/^stat::$1: *//p" "$scratch/log" | tail -n 1; }
runs=$(figure number_of_executed_units)
if [ "$status" -ne 0 ] || [ -z "$runs" ]; then
  grep -vE '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|RELOAD)' "$scratch/log" >&2
  echo "$name: FAILED (exit status $status) after ${runs:-no} executions" >&2
  [ "$status" -ne 0 ] || status=1
  exit "$status"
fi
echo "$name: $runs executions in $seconds s ($(figure average_exec_per_sec)/s)," \
  "$(figure new_units_added) new units from $(ls "$seeds" | wc -l) seeds," \
  "peak memory $(figure peak_rss_mb) MB"
