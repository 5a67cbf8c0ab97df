#!/usr/bin/env bash
# Sets up a Debian machine, builds Tavimo with its tests and runs the whole suite: once as
# shipped, once more built by Clang with AddressSanitizer and UndefinedBehaviorSanitizer, where
# the fuzzers also run for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
cmake --workflow --preset default
cmake --workflow --preset sanitize
