#!/usr/bin/env bash
# Times whole checker runs on the intended grid against the floor program
# bench/floor_checker (start-up, read, validation and "Wrong!", no sweep), both linked the
# same way, for each way of linking the checker can be built with (CHECKER_LINKING).
#
#   bench/startup.sh [LINKING ...]         default: dynamic static-libs static-pie
#   ROUNDS=21 RUNS=50 bench/startup.sh     the defaults
#
# Each round times RUNS runs of every program in turn with `perf stat -r`, so that a change
# in the machine's load falls on all programs alike. Printed per program: the medians over
# the rounds of the mean wall time of a run, of its task-clock and of its page faults; per
# linking, the median over the rounds of the ratio checker / floor_checker.
#
# Debian's hyperfine (1.15) runs a command without a shell only with standard input from
# /dev/null, and its shell-corrected times of runs this short are not reliable, so perf
# stat runs the programs itself. Its repeated runs share one standard input: `yes` writes
# the candidate line again and again, and each run reads exactly its 100 digits (standard
# input is unbuffered), leaving the newline for the next run to skip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh cmake ninja-build g++ libssl-dev libbenchmark-dev linux-perf >&2

rounds=${ROUNDS:-21}
runs=${RUNS:-50}
linkings=("$@")
[ ${#linkings[@]} -eq 0 ] && linkings=(dynamic static-libs static-pie)

candidate=$(sed -n 's/^inline constexpr char intended_candidate\[\] = "\([0-9a-f]*\)";$/\1/p' \
  tests/fixtures/puzzle_data.h)
[ ${#candidate} -eq 100 ] || { echo "no intended candidate found" >&2; exit 1; }

for linking in "${linkings[@]}"; do
  {
    cmake -S . -B "build/startup-$linking" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCHECKER_BUILD_TESTS=OFF -DCHECKER_LINKING="$linking"
    cmake --build "build/startup-$linking" --target checker floor_checker
  } >&2
  [ "$(build/startup-$linking/checker <<<"$candidate" | head -n 1)" = "Correct!" ] &&
    [ "$(build/startup-$linking/bench/floor_checker <<<"$candidate")" = "Wrong!" ] ||
    { echo "$linking: a program gives the wrong verdict" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# time_runs LINKING PROGRAM COUNT: appends "duration_ns task_clock_ms page_faults" of the
# mean run to $work/LINKING-PROGRAM, after checking the verdict of every run.
time_runs() {
  local program=build/startup-$1/$2
  [ "$2" = floor_checker ] && program=build/startup-$1/bench/floor_checker
  { yes "$candidate" || true; } |
    perf stat -r "$3" -x, -e duration_time,task-clock,page-faults "$program" \
      >"$work/output" 2>"$work/stat"
  local expected=Correct!
  [ "$2" = floor_checker ] && expected=Wrong!
  [ "$(grep -c "^$expected\$" "$work/output")" -eq "$3" ] ||
    { echo "$program: not every run printed $expected" >&2; exit 1; }
  awk -F, '$3 == "duration_time" { d = $1 } $3 == "task-clock" { t = $1 }
           $3 == "page-faults" { f = $1 } END { print d, t, f }' "$work/stat" \
    >>"$work/$1-$2"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for linking in "${linkings[@]}"; do
  for program in checker floor_checker; do
    time_runs "$linking" "$program" 5
    rm "$work/$linking-$program"
  done
done
for ((round = 1; round <= rounds; round++)); do
  for linking in "${linkings[@]}"; do
    for program in checker floor_checker; do
      time_runs "$linking" "$program" "$runs"
    done
  done
done

echo "$(nproc) CPUs: $(lscpu | sed -n 's/^Model name: *//p'); $rounds rounds of $runs runs"
printf '%-12s %-14s %12s %14s %12s\n' linking program "wall (us)" "task-clock (ms)" "page faults"
for linking in "${linkings[@]}"; do
  for program in checker floor_checker; do
    file=$work/$linking-$program
    printf '%-12s %-14s %12.0f %14.2f %12.0f\n' "$linking" "$program" \
      "$(awk '{ print $1 / 1000 }' "$file" | median)" "$(awk '{ print $2 }' "$file" | median)" \
      "$(awk '{ print $3 }' "$file" | median)"
  done
done
for linking in "${linkings[@]}"; do
  printf 'checker / floor_checker, %s: %.3f\n' "$linking" \
    "$(paste -d' ' "$work/$linking-checker" "$work/$linking-floor_checker" |
      awk '{ print $1 / $4 }' | median)"
done
