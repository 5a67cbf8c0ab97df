#!/usr/bin/env bash
# Starts the real program under Xvfb, types the road of one request on each tab with real key
# and mouse events, and saves a picture of each tab in docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/app/tavimo}
display=:97
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$app" "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
"$program" >/dev/null 2>&1 &
app=$!
window=""
for _ in $(seq 50); do
  window=$(xdotool search --sync --onlyvisible --name '^Tavimo$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
menu=$((HEIGHT - 305))  # the menu bar sits above the 305-pixel client area

click() { xdotool mousemove $((X + $1)) $((Y + menu + $2)) click 1; sleep 0.2; }
# Types into the focused field and the ones after it, Tab between them.
fill() {
  local first=1
  for text in "$@"; do
    [ "$first" = 1 ] || xdotool key Tab
    first=0
    if [ -n "$text" ]; then xdotool type --delay 30 "$text"; fi
  done
}

fill 10000 "" 12 1
click 452 262  # 実行
import -window "$window" docs/screenshot-fixed-installment.png

xdotool key Tab  # on from the last field of one tab to the first of the other
fill 1000000 1 "" 1
click 452 262
import -window "$window" docs/screenshot-target.png
xdotool mousemove $((X + 40)) $((Y + menu / 2)) click 1  # バージョン情報
about=""
for _ in $(seq 50); do
  about=$(xdotool search --onlyvisible --name 'バージョン情報' 2>/dev/null | head -1) && [ -n "$about" ] && break
  sleep 0.1
done
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$about" | sed 's/^/ABOUT_/')"
xdotool mousemove $((ABOUT_X + 120)) $((ABOUT_Y + 96))  # over the link
sleep 0.2
import -window "$about" docs/screenshot-about.png
echo "saved docs/screenshot-fixed-installment.png, docs/screenshot-target.png, docs/screenshot-about.png"
