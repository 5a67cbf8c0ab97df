#!/usr/bin/env bash
# Start-up benchmark: Tavimo against a floor program (a bare Qt window with the same Japanese
# texts in the same face, bench/startup/floor.cpp), both built in Release.
#
#   bench/startup/run.sh [ROUNDS]        (default 15)
#
# TAVIMO_PROGRAM=path/to/tavimo measures that build of Tavimo instead of the one just built, to
# compare two versions against the same floor.
#
# Each round runs both programs, in alternating order, each on an X server of its own
# (Xvfb -displayfd, so no display number is fixed and readiness is the server's own word):
#   - window: milliseconds from the exec to the X server's MapNotify of the first top-level
#     window (bench/startup/watch.cpp waits on the X connection; nothing polls);
#   - RSS: VmRSS one second after that map, the first frame drawn and the program idle;
#   - instructions: under callgrind, the instructions executed (all threads) from the exec to
#     the first call of xcb_map_window, the request that maps the window. callgrind dumps its
#     counters right there (--dump-before), so the figure does not depend on when anyone looks.
#     The counts repeat to within 0.1 %, so callgrind runs only in the first CALLGRIND_ROUNDS
#     rounds (default 3); each of its runs takes seconds.
# A round's ratio is Tavimo's figure over the floor's in that round; the table gives the median
# of the figures and of the per-round ratios (RSS: of the per-round differences), with the 95 %
# interval of that median from its order statistics: an interval that holds ×1 means no
# difference was measured.
#
# Both programs get the same small environment: C.UTF-8, no session bus (the libdbus autolaunch
# would fork a helper under one program and not the other), a fixed Qt hash seed so callgrind
# counts repeat.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-15}
callgrind_rounds=${CALLGRIND_ROUNDS:-3}
[[ "$rounds" =~ ^[1-9][0-9]*$ && "$callgrind_rounds" =~ ^[0-9]+$ ]] ||
  { echo "usage: [CALLGRIND_ROUNDS=N] $0 [ROUNDS]" >&2; exit 2; }

for tool in Xvfb valgrind python3 cmake; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 2; }
done

echo "building (preset release) ..." >&2
cmake --preset release >/dev/null
cmake --build --preset release -j2 --target tavimo startup_floor startup_watch >/dev/null

build=$PWD/build-release
watch=$build/bench/startup/startup_watch
declare -A program=([tavimo]=${TAVIMO_PROGRAM:-$build/app/tavimo}
                    [floor]=$build/bench/startup/startup_floor)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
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

# One measurement of one program: prints "map_ms=... rss_kb=..." and, when asked, " ir=...".
measure() {
  local name=$1 with_callgrind=$2 timing out
  timing=$(on_new_x_server "$watch" "${program[$name]}" 2>>"$work/$name.stderr")
  if [ "$with_callgrind" = no ]; then
    echo "$timing"
    return
  fi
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
    line=$(measure "$name" "$( ((round <= callgrind_rounds)) && echo yes || echo no)")
    echo "round=$round program=$name $line" >>"$results"
  done
  echo "round $round of $rounds: $(tail -2 "$results" | tr '\n' ' ')" >&2
done

python3 - "$results" <<'EOF'
import math, re, statistics, sys

runs = {}
for line in open(sys.argv[1]):
    fields = dict(re.findall(r"(\w+)=(\S+)", line))
    runs.setdefault(int(fields["round"]), {})[fields["program"]] = fields

def pairs(key):
    """(floor, Tavimo) figures of the rounds that measured `key`."""
    return [(float(run["floor"][key]), float(run["tavimo"][key]))
            for _, run in sorted(runs.items()) if key in run["tavimo"]]

def interval(values):
    """Distribution-free 95 % interval of the median (order statistics, sign test)."""
    values, n = sorted(values), len(values)
    k, below = 0, 0.0
    while below + math.comb(n, k) / 2**n <= 0.025:
        below += math.comb(n, k) / 2**n
        k += 1
    return (values[k - 1], values[n - k]) if k > 0 else None

def row(label, key, scale, unit, compare):
    figures = pairs(key)
    if not figures:
        return
    floor = statistics.median(f for f, _ in figures) / scale
    tavimo = statistics.median(t for _, t in figures) / scale
    each = [compare(f, t) for f, t in figures]
    shown = {"ratio": lambda v: f"×{v:.3f}", "difference": lambda v: f"{v / scale:+.2f} {unit}"}[
        compare.__name__]
    spread = interval(each)
    spread = f" ({shown(spread[0])} to {shown(spread[1])})" if spread else ""
    print(f"| {label} ({len(figures)} rounds) | {floor:.1f} {unit} | {tavimo:.1f} {unit} "
          f"| {shown(statistics.median(each))}{spread} |")

def ratio(f, t):
    return t / f

def difference(f, t):
    return t - f

maps = pairs("map_ms")
slower = sum(t > f for f, t in maps)
print(f"Medians of {len(runs)} paired rounds; Tavimo mapped later than the floor in {slower} of "
      f"{len(maps)}. In brackets: the 95 % interval of the median of the pairs.")
print()
print("| measure | floor | Tavimo | Tavimo against the floor, pair by pair |")
print("|---|---|---|---|")
row("window mapped", "map_ms", 1, "ms", ratio)
row("RSS, shown and idle", "rss_kb", 1024, "MB", difference)
row("instructions to the window", "ir", 1e6, "M", ratio)
EOF
