#!/usr/bin/env bash
# Plants known faults, one at a time, in a scratch copy of the working tree, runs the unit tests
# and every fuzzer against each and prints which checks caught which fault. A tool for the team,
# not part of the suite: a full run takes about half an hour on two cores.
#
#   scripts/mutation-check.sh                      # every fault
#   scripts/mutation-check.sh b-interest-floored   # only the faults named
#   scripts/mutation-check.sh --list               # the faults and what each plants
#
# FUZZ_SECONDS sets how long each fuzzer runs (default: the CI smoke time of the sanitize preset);
# WINDOW_TESTS=0 leaves out the Qt program and its offscreen window tests, so faults in ui/
# can then only survive. The slow desktop checks (screen reader, real X input, poor
# surroundings, the package, the outside consumer) never run here.
#
# Refuses to run (exit 2) when a fault no longer applies to the code, when a planted fault does
# not build, or when the tree fails its checks before anything is planted. Otherwise exits 0
# when every fault was caught and 1 when any survived.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Each fault: a name, the file it changes and a sed script that plants it.
names=() files=() edits=() about=()
fault() {
  names+=("$1")
  files+=("$2")
  edits+=("$3")
  about+=("$4")
}
fault a-text-shows-nothing display/digit_pattern.cpp \
  's/^  if (text\.empty()) return {};$/  return {};/' \
  'formatDigitPattern(text, pattern) returns ""'
fault b-interest-floored arithmetic/maturity.cpp \
  's/? moneyFromDouble(x) :/? moneyFromDouble(floorOf(x)) :/' \
  'the maturity interest is cut to whole yen for every month count, not from 36 on'
fault c-search-floors arithmetic/installment.cpp \
  's/return u + moneyFromDouble(v);/return u + moneyFromDouble(std::floor(v));/' \
  'maturityOfInstallment cuts the interest to whole yen'
fault d-money-half-down arithmetic/include/arithmetic/money.h \
  's/if (rest >= Money::kScale \/ 2) return whole + 1;/if (rest > Money::kScale \/ 2) return whole + 1;/' \
  'the formatter rounds a Money half down'
fault d-text-half-down display/digit_pattern.cpp \
  "s/number->fraction\.front() >= '5'/(number->fraction.front() > '5' || (number->fraction.front() == '5' \&\& number->fraction.find_first_not_of('0', 1) != std::string::npos))/" \
  'the formatter rounds a text half down'
fault e-text-ties-away arithmetic/money.cpp \
  's/if (aboveHalf || (exactlyHalf \&\& value % 2 != 0)) ++value;/if (aboveHalf || exactlyHalf) ++value;/' \
  'text to Money (and to whole numbers) rounds ties away from zero'
fault f-half-rate-refused arithmetic/plan.cpp \
  's/if (terms\.annualRate > kHighestRate)/if (terms.annualRate >= kHighestRate)/' \
  'the plan check refuses a rate of exactly 50 %'
fault g-typing-dropped display/numeric_field.cpp \
  "s/^  if (spec_\.acceptsPoint \&\& character == U'\.') return character;$/  if (character != 0) return 0;/" \
  'NumericField discards every typed character'
fault h-room-one-short display/numeric_field.cpp \
  's/return kept < spec_\.maxLength ? spec_\.maxLength - kept : 0;/return kept + 1 < spec_.maxLength ? spec_.maxLength - kept - 1 : 0;/' \
  'NumericField leaves room for one character less than the typing limit'
fault h-limit-one-short display/include/display/calculator_window_model.h \
  's/{"#,###,###,###", false, 7}/{"#,###,###,###", false, 6}/' \
  'the installment field'"'"'s typing limit is 6, not 7'
fault i-paste-keeps-digits display/numeric_field.cpp \
  's/    if (!isDigit(c)) return std::nullopt;/    if (!isDigit(c)) continue;/' \
  'a paste into a yen field drops what is not a digit instead of refusing it'
fault j-tax-rounded-up arithmetic/withholding_tax.cpp \
  's/const detail::Int128 yen = product \/ rate.denominator;/const detail::Int128 yen = (product + rate.denominator - 1) \/ rate.denominator;/' \
  'withholding tax rounded up to the yen instead of down'

if [ "${1:-}" = "--list" ]; then
  for i in "${!names[@]}"; do printf '%-20s %-28s %s\n' "${names[i]}" "${files[i]}" "${about[i]}"; done
  exit 0
fi

chosen=()
if [ $# -eq 0 ]; then
  chosen=("${!names[@]}")
else
  for wanted in "$@"; do
    found=
    for i in "${!names[@]}"; do [ "${names[i]}" = "$wanted" ] && found=$i; done
    if [ -z "$found" ]; then
      echo "no fault named '$wanted' (see --list)" >&2
      exit 2
    fi
    chosen+=("$found")
  done
fi

seconds=${FUZZ_SECONDS:-$(sed -n 's/.*"TAVIMO_FUZZ_SECONDS": "\([0-9]*\)".*/\1/p' CMakePresets.json)}
windows=ON
[ "${WINDOW_TESTS:-1}" = 0 ] && windows=OFF
slow='^(screen_reader_reads_fields_and_result|about_window_blocks_real_input|program_copes_with_poor_surroundings|deb_package_installs_and_starts|desktop_entry_is_valid|metainfo_is_valid|outside_project_builds_against_public_api)$'

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tavimo-mutation.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
src=$scratch/src
unit=$scratch/unit
fuzz=$src/build-sanitize  # where the fuzz preset puts it
logs=$scratch/logs
mkdir -p "$src" "$logs" "$scratch/pristine"

# The working tree as it stands, uncommitted changes included, without build folders.
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' path; do [ -e "$path" ] && printf '%s\0' "$path"; done |
  tar --null -T - -cf - | tar -xf - -C "$src"

# Every chosen fault must still change its file, or the table would report a fault that was
# never planted.
stale=0
for i in "${chosen[@]}"; do
  file=${files[i]}
  if [ ! -f "$src/$file" ]; then
    echo "fault ${names[i]}: $file does not exist" >&2
    stale=1
    continue
  fi
  mkdir -p "$scratch/pristine/$(dirname "$file")"
  cp "$src/$file" "$scratch/pristine/$file"
  sed -e "${edits[i]}" "$src/$file" >"$scratch/probe"
  if cmp -s "$src/$file" "$scratch/probe"; then
    echo "fault ${names[i]} no longer applies to $file: ${edits[i]}" >&2
    stale=1
  fi
done
if [ "$stale" -ne 0 ]; then
  echo "Update the fault definitions in $0 to the code as it is now." >&2
  exit 2
fi

echo "Configuring the unit-test build (g++) and the fuzz build (clang) in $scratch"
cmake -S "$src" -B "$unit" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ \
  -DTAVIMO_BUILD_BENCHMARKS=OFF -DTAVIMO_BUILD_WINDOWS=$windows >"$logs/configure-unit" 2>&1 ||
  { cat "$logs/configure-unit" >&2; exit 2; }
(cd "$src" && cmake --preset fuzz -DTAVIMO_BUILD_WINDOWS=$windows -DTAVIMO_FUZZ_SECONDS="$seconds") \
  >"$logs/configure-fuzz" 2>&1 || { cat "$logs/configure-fuzz" >&2; exit 2; }
mapfile -t fuzzers < <(ctest --test-dir "$fuzz" -N -L fuzz | sed -n 's/.*Test *#[0-9]*: fuzz_smoke_//p')

failed_tests() {
  sed -nE 's/^[[:space:]]+[0-9]+ - (.+) \([^)]*\)$/\1/p' "$@" | sed 's/  # GetParam().*//'
}

build() {  # build LOG: both builds; prints the errors and returns non-zero when one fails
  if ! cmake --build "$unit" -j2 >"$1" 2>&1 || ! (cd "$src" && cmake --build --preset fuzz -j2) >>"$1" 2>&1; then
    grep -E 'error|Error' "$1" | head -n 20 >&2
    return 1
  fi
}

# Runs every check; leaves one word per check in the array `result` ("caught" or "survived",
# or "unchanged" for a fuzzer whose binary the fault did not touch) and details in $logs.
declare -A baseline_sum
run_checks() {  # run_checks TAG
  local tag=$1 started elapsed status
  result=()
  status=0
  ctest --test-dir "$unit" -j2 -E "$slow" --timeout 600 >"$logs/$tag-unit" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then result+=("caught"); else result+=("survived"); fi
  for f in "${fuzzers[@]}"; do
    local binary=$fuzz/tests/fuzz/${f}_fuzz
    if [ "$tag" != baseline ] && [ "$(sha1sum <"$binary")" = "${baseline_sum[$f]}" ]; then
      result+=("unchanged")
      continue
    fi
    started=$(date +%s%3N)
    status=0
    ctest --test-dir "$fuzz" -R "^fuzz_smoke_${f}\$" --output-on-failure >"$logs/$tag-$f" 2>&1 ||
      status=$?
    elapsed=$(($(date +%s%3N) - started))
    echo "$((elapsed / 1000)).$((elapsed % 1000 / 100))" >"$logs/$tag-$f.seconds"
    if [ "$status" -ne 0 ]; then result+=("caught"); else result+=("survived"); fi
  done
}

echo "Building and checking the tree as it is"
build "$logs/build-baseline" || { echo "the unchanged tree does not build" >&2; exit 2; }
for f in "${fuzzers[@]}"; do baseline_sum[$f]=$(sha1sum <"$fuzz/tests/fuzz/${f}_fuzz"); done
run_checks baseline
for word in "${result[@]}"; do
  if [ "$word" != survived ]; then
    echo "The unchanged tree already fails a check; fix that first:" >&2
    grep -hE 'FAILED|Failed|invariant broken' "$logs"/baseline-* >&2 || true
    exit 2
  fi
done

declare -A cell
caught_total=0
for i in "${chosen[@]}"; do
  name=${names[i]} file=${files[i]}
  echo "Planting $name (${about[i]})"
  sed -i -e "${edits[i]}" "$src/$file"
  if ! build "$logs/build-$name" 2>/dev/null; then
    # A check made while compiling (a static_assert) stopped it: caught before anything ran.
    if grep -q 'static assertion failed\|static_assert' "$logs/build-$name"; then
      cp "$scratch/pristine/$file" "$src/$file"
      cell[$name,unit]="caught (build)"
      for f in "${fuzzers[@]}"; do cell[$name,$f]="-"; done
      cell[$name,any]=yes
      caught_total=$((caught_total + 1))
      continue
    fi
    grep -E 'error|Error' "$logs/build-$name" | head -n 20 >&2
    echo "fault $name does not build; fix its definition" >&2
    exit 2
  fi
  run_checks "$name"
  cp "$scratch/pristine/$file" "$src/$file"

  any=0
  word=${result[0]}
  if [ "$word" = caught ]; then
    any=1
    failed=$(failed_tests "$logs/$name-unit" | wc -l)
    word="caught ($failed)"
  fi
  cell[$name,unit]=$word
  for k in "${!fuzzers[@]}"; do
    f=${fuzzers[k]} word=${result[k + 1]}
    case $word in
      caught)
        any=1
        word="caught $(cat "$logs/$name-$f.seconds")s"
        ;;
      unchanged) word="-" ;;
    esac
    cell[$name,$f]=$word
  done
  cell[$name,any]=$([ "$any" = 1 ] && echo yes || echo NO)
  caught_total=$((caught_total + any))
done

echo
echo "Planted faults and the checks that caught them (fuzzers run ${seconds} s each;" \
  "'-' is a fuzzer the fault does not reach; unit tests: failing tests in brackets)"
{
  printf 'fault|unit tests'
  for f in "${fuzzers[@]}"; do printf '|%s' "$f"; done
  printf '|caught\n'
  for i in "${chosen[@]}"; do
    name=${names[i]}
    printf '%s|%s' "$name" "${cell[$name,unit]}"
    for f in "${fuzzers[@]}"; do printf '|%s' "${cell[$name,$f]}"; done
    printf '|%s\n' "${cell[$name,any]}"
  done
} | awk -F'|' '
  { for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > width[i]) width[i] = length($i) } }
  END {
    for (r = 1; r <= NR; r++) {
      line = ""
      for (i = 1; i <= NF; i++) line = line sprintf("%-" (width[i] + 2) "s", cell[r, i])
      sub(/ +$/, "", line)
      print line
    }
  }'
echo "Caught: $caught_total of ${#chosen[@]}"

echo
echo "What failed first:"
for i in "${chosen[@]}"; do
  name=${names[i]}
  [ -f "$logs/$name-unit" ] || { echo "  $name: the build (a compile-time check)"; continue; }
  tests=$(failed_tests "$logs/$name-unit" | head -n 3 | paste -sd ' ')
  [ -z "$tests" ] || echo "  $name, unit tests: $tests"
  for f in "${fuzzers[@]}"; do
    [ -f "$logs/$name-$f" ] || continue
    line=$(grep -m1 -E 'invariant broken|ERROR: (libFuzzer|AddressSanitizer)|runtime error' \
      "$logs/$name-$f" | cut -c1-160 || true)
    [ -z "$line" ] || echo "  $name, $f: $line"
  done
done

[ "$caught_total" -eq "${#chosen[@]}" ]
