#!/usr/bin/env bash
# Sets up a Debian machine, builds Tavimo with its tests and runs the whole suite: once as
# shipped, once more built by Clang with AddressSanitizer and UndefinedBehaviorSanitizer, where
# the fuzzers also run for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
# Both builds run whatever the first one gave, so one run reports every failing test.
status=0
cmake --workflow --preset default || status=1
cmake --workflow --preset sanitize || status=1
exit "$status"
