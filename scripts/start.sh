#!/usr/bin/env bash
# Sets up a Debian machine, builds Tavimo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target tavimo
exec build/app/tavimo "$@"
