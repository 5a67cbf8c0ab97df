#!/usr/bin/env bash
# Starts the program on an X server and D-Bus session of its own with accessibility on, then
# runs accessibility_check.py against it.
set -euo pipefail
program=$1
here=$(dirname "$0")
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" dbus-run-session -- bash -c '
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$0" >/dev/null 2>&1 &
  app=$!
  trap "kill $app 2>/dev/null || true" EXIT
  /usr/bin/python3 "$1/accessibility_check.py"
' "$program" "$here"
