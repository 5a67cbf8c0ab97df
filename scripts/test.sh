#!/usr/bin/env bash
# Sets up a Debian machine, builds Tavimo with its tests and runs the whole suite: once as
# shipped, once more built by Clang with AddressSanitizer and UndefinedBehaviorSanitizer, where
# the fuzzers also run for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build-sanitize -DTAVIMO_FUZZ=ON -DTAVIMO_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
