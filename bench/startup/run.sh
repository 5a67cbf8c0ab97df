#!/usr/bin/env bash
# Start-up benchmark: Tavimo against a floor program (a bare Qt window with the same Japanese
# texts in the same face, bench/startup/floor.cpp), both built in Release.
#
#   bench/startup/run.sh [ROUNDS]        (default 15)
#
# Each round runs both programs, in alternating order, each on an X server of its own
# (Xvfb -displayfd, so no display number is fixed and readiness is the server's own word):
#   - window: milliseconds from the exec to the X server's MapNotify of the first top-level
#     window (bench/startup/watch.cpp waits on the X connection; nothing polls);
#   - RSS: VmRSS one second after that map, the first frame drawn and the program idle;
#   - instructions: under callgrind, the instructions executed (all threads) from the exec to
#     the first call of xcb_map_window, the request that maps the window. callgrind dumps its
#     counters right there (--dump-before), so the figure does not depend on when anyone looks.
# A round's ratio is Tavimo's figure over the floor's in that round; the table gives the median
# of the figures and of the per-round ratios (RSS: of the per-round differences).
#
# Both programs get the same small environment: C.UTF-8, no session bus (the libdbus autolaunch
# would fork a helper under one program and not the other), a fixed Qt hash seed so callgrind
# counts repeat.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-15}
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [ROUNDS]" >&2; exit 2; }

for tool in Xvfb valgrind python3 cmake; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 2; }
done

echo "building (preset release) ..." >&2
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target tavimo startup_floor startup_watch >/dev/null

build=$PWD/build-release
watch=$build/bench/startup/startup_watch
declare -A program=([tavimo]=$build/app/tavimo [floor]=$build/bench/startup/startup_floor)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
results=$work/results.txt

# Runs "$@" with DISPLAY naming a new Xvfb, which ends with it.
on_new_x_server() {
  local number status=0
  coproc XVFB { exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null; }
  read -r -u "${XVFB[0]}" number
  env -i PATH=/usr/bin:/bin HOME="$HOME" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime" \
    DBUS_SESSION_BUS_ADDRESS=disabled: QT_HASH_SEED=0 DISPLAY=":$number" "$@" || status=$?
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  return "$status"
}

# One measurement of one program: prints "map_ms=... rss_kb=... ir=...".
measure() {
  local name=$1 timing out
  timing=$(on_new_x_server "$watch" "${program[$name]}" 2>>"$work/$name.stderr")
  out=$work/callgrind.$name
  rm -f "$out" "$out".*
  on_new_x_server "$watch" --no-rss valgrind --tool=callgrind --dump-before=xcb_map_window \
    --callgrind-out-file="$out" "${program[$name]}" >/dev/null 2>>"$work/$name.valgrind"
  local ir
  ir=$(sed -n 's/^summary: *//p' "$out.1")
  [ -n "$ir" ] || { echo "no callgrind dump at the map for $name" >&2; exit 1; }
  echo "$timing ir=$ir"
}

echo "warming up ..." >&2
on_new_x_server "$watch" "${program[tavimo]}" >/dev/null 2>&1
on_new_x_server "$watch" "${program[floor]}" >/dev/null 2>&1

for ((round = 1; round <= rounds; round++)); do
  if ((round % 2)); then order=(tavimo floor); else order=(floor tavimo); fi
  for name in "${order[@]}"; do
    line=$(measure "$name")
    echo "round=$round program=$name $line" >>"$results"
  done
  echo "round $round of $rounds: $(tail -2 "$results" | tr '\n' ' ')" >&2
done

python3 - "$results" <<'EOF'
import re, statistics, sys

runs = {}
for line in open(sys.argv[1]):
    fields = dict(re.findall(r"(\w+)=(\S+)", line))
    runs.setdefault(int(fields["round"]), {})[fields["program"]] = fields

rounds = sorted(runs)
def figure(name, key):
    return [float(runs[r][name][key]) for r in rounds]

median = statistics.median
map_t, map_f = figure("tavimo", "map_ms"), figure("floor", "map_ms")
rss_t, rss_f = figure("tavimo", "rss_kb"), figure("floor", "rss_kb")
ir_t, ir_f = figure("tavimo", "ir"), figure("floor", "ir")
slower = sum(t > f for t, f in zip(map_t, map_f))

print(f"{len(rounds)} paired rounds, medians (Tavimo slower to map in {slower} of {len(rounds)} rounds)")
print()
print("| measure | floor | Tavimo | Tavimo vs floor (median of pairs) |")
print("|---|---|---|---|")
print(f"| window mapped | {median(map_f):.1f} ms | {median(map_t):.1f} ms "
      f"| ×{median(t / f for t, f in zip(map_t, map_f)):.3f} |")
print(f"| RSS, shown and idle | {median(rss_f) / 1024:.1f} MB | {median(rss_t) / 1024:.1f} MB "
      f"| {median((t - f) / 1024 for t, f in zip(rss_t, rss_f)):+.2f} MB |")
print(f"| instructions to the window | {median(ir_f) / 1e6:.1f} M | {median(ir_t) / 1e6:.1f} M "
      f"| ×{median(t / f for t, f in zip(ir_t, ir_f)):.3f} |")
EOF
