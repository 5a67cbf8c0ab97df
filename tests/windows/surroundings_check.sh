#!/usr/bin/env bash
# The program in poor surroundings: no display at all; then a display but no session bus, no
# sound server and no web browser, where beeping and following the home-page link must neither
# hang nor crash it, and 終了 must still end it cleanly.
set -uo pipefail
program=$1

errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 1 ] || ! grep -q "cannot start" <<<"$errors"; then
  echo "without a display: status $status (want 1 and a message), said: $errors"
  exit 1
fi
echo "without a display: status 1, said: $(tail -1 <<<"$errors")"

exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash -c '
  set -u
  program=$0
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus PULSE_SERVER=unix:/nonexistent/pulse \
    PATH=/nonexistent "$program" >/dev/null 2>&1 &
  app=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Tavimo\$" | head -1)
  [ -n "$window" ] || { echo "no window"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  menu=$((HEIGHT - 305))
  click() { xdotool mousemove $(($1)) $(($2)) click 1; sleep 0.3; }

  click "X + 452" "Y + menu + 222"          # 消去 on an empty tab: a beep with no sound server
  click "X + 40" "Y + menu / 2"             # バージョン情報
  about=$(timeout 10 xdotool search --sync --onlyvisible --name "バージョン情報" | head -1)
  [ -n "$about" ] || { echo "no about window"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$about" | sed "s/^/ABOUT_/")"
  click "ABOUT_X + 100" "ABOUT_Y + 96"      # the link, with no browser to start
  xdotool key Return                        # OK
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "バージョン情報" >/dev/null || break
    sleep 0.1
  done
  kill -0 "$app" 2>/dev/null || { echo "the program died"; exit 1; }
  if xdotool search --onlyvisible --name "バージョン情報" >/dev/null; then
    echo "the about window did not close"; exit 1
  fi

  click "X + 452" "Y + menu + 182"          # 終了
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app" 2>/dev/null; then echo "終了 did not end the program"; kill "$app"; exit 1; fi
  wait "$app"; status=$?
  [ "$status" -eq 0 ] || { echo "終了 ended the program with status $status"; exit 1; }
  echo "with no bus, sound server or browser: beeped, opened and closed the about window, quit with 0"
' "$program"
