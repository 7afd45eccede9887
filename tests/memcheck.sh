#!/usr/bin/env bash
# Runs the checker under valgrind's memcheck on a malformed, a wrong and the correct
# candidate. Fails on any memcheck error or leak, and on a wrong status or verdict.
#   memcheck.sh VALGRIND CHECKER PUZZLE_DATA_HEADER
set -euo pipefail
valgrind=$1
checker=$2
intended=$(sed -n 's/^inline constexpr char intended_candidate\[\] = "\([0-9a-f]*\)";$/\1/p' "$3")
if [ ${#intended} -ne 100 ]; then
  echo "intended_candidate not found in $3" >&2
  exit 1
fi
wrong=${intended:0:99}$(printf '%x' $(((0x${intended:99:1} + 1) % 16)))
malformed=${intended:0:50}G${intended:51}

failures=0
# check NAME INPUT STATUS FIRST_LINE
check() {
  local log status output
  log=$(mktemp)
  status=0
  output=$(printf '%s\n' "$2" | "$valgrind" --quiet --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=all --errors-for-leak-kinds=all --track-origins=yes \
    --log-file="$log" "$checker") || status=$?
  if [ "$status" -ne "$3" ] || [ "${output%%$'\n'*}" != "$4" ] || [ -s "$log" ]; then
    echo "FAIL $1: status $status (expected $3), first line '${output%%$'\n'*}' (expected '$4')"
    cat "$log"
    failures=$((failures + 1))
  else
    echo "ok $1"
  fi
  rm -f "$log"
}
check malformed "$malformed" 1 ""
check wrong "$wrong" 0 "Wrong!"
check correct "$intended" 0 "Correct!"
[ "$failures" -eq 0 ]
