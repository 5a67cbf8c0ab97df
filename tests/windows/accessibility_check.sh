#!/usr/bin/env bash
# Starts the program under its own X server and D-Bus session with accessibility on, then runs
# accessibility_check.py against it.
set -euo pipefail
program=$1
here=$(dirname "$0")
exec dbus-run-session -- bash -c '
  Xvfb :96 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap "kill \$app \$xvfb 2>/dev/null || true" EXIT
  sleep 1
  DISPLAY=:96 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$0" >/dev/null 2>&1 &
  app=$!
  DISPLAY=:96 /usr/bin/python3 "$1/accessibility_check.py"
' "$program" "$here"
