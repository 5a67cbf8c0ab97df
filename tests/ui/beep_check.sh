#!/usr/bin/env bash
# Beeps with no sound device to play them on. The real program, on an X server of its own, with
# no PulseAudio server and an ALSA configuration that holds no device (whatever the machine
# has), is made to beep by clicking 消去 on its empty tab: not at all in one run, once in
# another, many times in a third. strace counts the sound libraries, configuration and sound
# files the program opens. A program that has not beeped must have opened none of them; many
# beeps must open no more of them than one, as the failing backend is not tried again; and no
# run may print anything on stderr.
set -euo pipefail
program=$1
beeps=${2:-20}
scratch=$(mktemp -d)
app=""
cleanup() {
  [ -z "$app" ] || kill "$app" 2>/dev/null || true
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

: >"$scratch/alsa.conf"
mkdir -m 700 "$scratch/runtime"
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null; }
read -r -u "${XVFB[0]}" number
export DISPLAY=:$number

# Starts the program, clicks 消去 on the empty tab $1 times, then 終了, and waits for it to end.
# Its stderr goes to $2.stderr, what it opened to $2.strace.
run() {
  local clicks=$1 name=$2 window status=0
  # LeakSanitizer cannot run under ptrace; the sanitizer build's other checks look for leaks.
  # Each run has a session bus of its own, whatever bus the machine has; the bus's own messages
  # are kept apart from the program's stderr. Qt 6.8 warns on stderr when it starts in a locale
  # that is not UTF-8, which says nothing of the beeps, so the runs have a UTF-8 one.
  env XDG_RUNTIME_DIR="$scratch/runtime" LC_ALL=C.UTF-8 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    PULSE_SERVER="unix:$scratch/no-pulse" ALSA_CONFIG_PATH="$scratch/alsa.conf" \
    dbus-run-session -- sh -c 'exec "$@" 2>"$0"' "$scratch/$name.stderr" \
    strace -f -qq -e trace=openat -o "$scratch/$name.strace" "$program" 2>"$scratch/$name.bus" &
  app=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavimo$' | head -1)
  [ -n "$window" ] || { echo "$name: no window"; cat "$scratch/$name.stderr"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y, WIDTH, HEIGHT
  local menu=$((HEIGHT - 305))
  if [ "$clicks" -gt 0 ]; then
    xdotool mousemove $((X + 452)) $((Y + menu + 222)) click --repeat "$clicks" --delay 50 1  # 消去
  fi
  xdotool mousemove $((X + 452)) $((Y + menu + 182)) click 1  # 終了, after the beeps
  wait "$app" || status=$?
  app=""
  [ "$status" -eq 0 ] || { echo "$name: the program ended with status $status:"; head -30 "$scratch/$name.stderr"; exit 1; }
}

sound_opens() {
  grep -cE '/sounds/|canberra|asound|alsa' "$scratch/$1.strace" || true
}

run 0 none
run 1 one
run "$beeps" many

failed=0
for name in none one many; do
  if [ -s "$scratch/$name.stderr" ]; then
    echo "stderr after the beeps of run '$name' ($(wc -l <"$scratch/$name.stderr") lines):"
    head -20 "$scratch/$name.stderr"
    failed=1
  fi
done
none=$(sound_opens none)
once=$(sound_opens one)
many=$(sound_opens many)
echo "sound libraries, configuration and sounds opened: $none with no beep, $once for 1 beep," \
  "$many for $beeps beeps"
if [ "$none" -gt 0 ]; then
  echo "sound libraries were loaded before the first beep:"
  grep -E '/sounds/|canberra|asound|alsa' "$scratch/none.strace" | sed 's/^[0-9]* *//' | head
  failed=1
fi
if [ "$many" -gt "$once" ]; then
  echo "the sound backend was tried again after it had failed:"
  grep -E '/sounds/|canberra|asound|alsa' "$scratch/many.strace" | sed 's/^[0-9]* *//' | sort | uniq -c | sort -rn | head
  failed=1
fi
exit "$failed"
