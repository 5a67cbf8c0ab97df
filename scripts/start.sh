#!/usr/bin/env bash
# Sets up a Debian machine and builds Tavimo. The windows are not built yet, so there is no
# program to start: this builds the libraries and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build
cmake --build build -j "$(nproc)"
echo "Built the arithmetic and display libraries; the program's windows do not exist yet."
