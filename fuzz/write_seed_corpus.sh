#!/usr/bin/env bash
# Writes the seed inputs of the fuzz target into fuzz/corpus/: valid and nearly valid
# candidates, the intended grid and the stalling one from the puzzle data, white space
# and bytes outside ASCII.
set -euo pipefail
cd "$(dirname "$0")"
fixture=../tests/fixtures/puzzle_data.h
candidate_of() {
  sed -n "s/^inline constexpr char $1\[\] = \"\([0-9a-f]*\)\";$/\1/p" "$fixture"
}
intended=$(candidate_of intended_candidate)
stall=$(candidate_of stall_candidate)
if [ ${#intended} -ne 100 ] || [ ${#stall} -ne 100 ]; then
  echo "candidates not found in $fixture" >&2
  exit 1
fi
zeros=$(printf '0%.0s' {1..100})
digits=$(printf '0123456789abcdef%.0s' {1..7})
digits=${digits:0:100}

rm -rf corpus
mkdir corpus
seed() {
  local name=$1
  shift
  # shellcheck disable=SC2059  # the format is the second argument on purpose
  printf "$@" >"corpus/$name"
}
seed intended '%s\n' "$intended"
seed stall '%s\n' "$stall"
seed zeros '%s' "$zeros"
seed all_digits '%s\n' "$digits"
seed padded '  \t\r\n\v\f%s \n' "$intended"
seed long_word '%s%s\n' "$intended" "$digits"
seed two_words '%s %s\n' "${zeros:0:50}" "${zeros:0:50}"
seed short '%s\n' "${digits:0:99}"
seed upper_case '%s\n' "$(printf '%s' "$digits" | tr a-f A-F)"
seed high_byte '%s\xff%s\n' "${intended:0:60}" "${intended:61}"
seed nul_byte '%s\0%s\n' "${intended:0:60}" "${intended:61}"
seed white_space ' \t\n\v\f\r'
seed high_bytes '\x80\xa0\xc3\xa9\xfe\xff'
