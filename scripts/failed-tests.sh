#!/usr/bin/env bash
# Prints, for a build folder whose tests ran, the name of every test that failed in the last
# run and the end of what it printed. A long run's own output scrolls these out of sight; this
# repeats them where a reader looks last. Prints nothing when the last run had no failures.
#   scripts/failed-tests.sh BUILD_DIR [LINES_PER_TEST]
set -euo pipefail
dir=$1
lines=${2:-40}
failed="$dir/Testing/Temporary/LastTestsFailed.log"
log="$dir/Testing/Temporary/LastTest.log"
[ -s "$failed" ] || exit 0

while IFS= read -r entry; do
  number=${entry%%:*}
  name=${entry#*:}
  echo "--- failed: $name"
  [ -f "$log" ] || continue
  # A test's block in LastTest.log starts with "N/TOTAL Testing: NAME"; its output lies between
  # "Output:" (and a rule) and "<end of output>".
  awk -v n="$number" '
    $0 ~ "^" n "/[0-9]+ Testing: " { inside = 1; next }
    inside && /^Output:$/ { getline; printing = 1; next }
    inside && /^<end of output>$/ { exit }
    printing { print }
  ' "$log" | tail -n "$lines" | sed 's/^/    /'
done <"$failed"
