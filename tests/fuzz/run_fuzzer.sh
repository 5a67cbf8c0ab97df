#!/usr/bin/env bash
# Runs one fuzzer for a bounded time from the seed corpus. New inputs go to a scratch folder, so
# the seeds in the repository stay as they are; a failing input is kept in the current folder.
set -euo pipefail
fuzzer=$1
seeds=$2
seconds=${3:-20}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="./$(basename "$fuzzer")-" "$scratch" "$seeds"
