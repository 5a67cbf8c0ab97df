#!/usr/bin/env bash
# Sets up a Debian machine, builds Tavimo with its tests and runs the whole suite: once as
# shipped, once more built by Clang with AddressSanitizer and UndefinedBehaviorSanitizer, where
# the fuzzers also run for a short bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
# Both builds run whatever the first one gave, so one run reports every failing test; the
# summary at the end names each failing test again, with the end of its output.
status=0
summary=()
run() { # preset build-folder
  rm -f "$2/Testing/Temporary/LastTestsFailed.log"
  if cmake --workflow --preset "$1"; then
    summary+=("$1: passed")
  else
    status=1
    if [ -s "$2/Testing/Temporary/LastTestsFailed.log" ]; then
      summary+=("$1: FAILED, $(wc -l <"$2/Testing/Temporary/LastTestsFailed.log") test(s)")
    else
      summary+=("$1: FAILED before its tests ran (configure or build; see above)")
    fi
  fi
}
run default build
run sanitize build-sanitize
echo "== summary of scripts/test.sh"
printf '%s\n' "${summary[@]}"
scripts/failed-tests.sh build
scripts/failed-tests.sh build-sanitize
exit "$status"
