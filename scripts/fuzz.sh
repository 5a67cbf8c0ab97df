#!/usr/bin/env bash
# Builds the fuzzers (Clang, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for
# SECONDS (default 60), one after another, printing a line of figures per fuzzer. Exits non-zero
# when any fuzzer crashes or breaks an invariant, after printing its report.
#   scripts/fuzz.sh 3600     # an hour each
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh
cmake --preset fuzz -DTAVIMO_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
ctest --preset fuzz
