#!/usr/bin/env bash
# Builds the fuzzers (Clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for
# SECONDS (default 60), one after another, reporting how many inputs each tried.
#   scripts/fuzz.sh 3600     # an hour each
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DTAVIMO_FUZZ=ON -DTAVIMO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize -j "$(nproc)" --target \
  money_text_fuzz plan_fuzz digit_pattern_fuzz numeric_field_fuzz
for target in money_text plan digit_pattern numeric_field; do
  echo "== $target, ${seconds}s"
  tests/fuzz/run_fuzzer.sh "build-sanitize/tests/fuzz/${target}_fuzz" "tests/fuzz/corpus/$target" \
    "$seconds" 2>&1 | grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)|ERROR|invariant' || true
done
