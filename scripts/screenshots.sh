#!/usr/bin/env bash
# Starts the real program on a private desktop (X server, session bus and window manager of its
# own), types the road of one request on each tab with real key and mouse events, and saves a
# picture of each tab and of the about window in docs/ (or the folder given second).
#   scripts/screenshots.sh [PROGRAM [FOLDER]]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/tavimo}
folder=${2:-docs}
mkdir -p "$folder"
exec /usr/bin/python3 tests/desktop/screenshots.py "$program" --out "$(cd "$folder" && pwd)"
