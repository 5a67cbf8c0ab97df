#!/usr/bin/env bash
# Sets up a Debian machine, builds Tavimo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j "$(nproc)" --target tavimo
exec build/app/tavimo "$@"
