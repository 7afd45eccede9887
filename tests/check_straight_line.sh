#!/usr/bin/env bash
# Fails unless every one of the 800 stage functions in the executable is straight-line
# code: no call (a jump into another function counts as one), no backward jump, and no
# conditional branch outside the sinks, whose two comparisons are their only branches.
#   check_straight_line.sh CHECKER
set -euo pipefail
objdump -d --no-show-raw-insn -C "$1" | awk '
  # Hex addresses without leading zeros order by length first, then as strings.
  function hex_at_most(a, b) {
    return length(a) != length(b) ? length(a) < length(b) : a <= b
  }
  function finish() {
    if (name != "") { functions++ }
    name = ""
  }
  /^[0-9a-f]+ <.*>:$/ {
    finish()
    if (match($0, /<(row|col)_stage_r[0-9][0-9]_c[0-9][0-9]\(/)) {
      name = substr($0, RSTART + 1, RLENGTH - 2)
      sink = (name ~ /^row_stage_r.._c19$/) || (name ~ /^col_stage_r19_c..$/)
    }
    next
  }
  /^$/ { finish(); next }
  name != "" {
    split($0, fields, "\t")
    address = substr(fields[1], 1, index(fields[1], ":") - 1)
    gsub(/ /, "", address)
    instruction = fields[2]
    mnemonic = instruction
    sub(/ .*/, "", mnemonic)
    if (mnemonic ~ /^call/) {
      print name ": call: " instruction; bad++
    } else if (mnemonic ~ /^j/) {
      if (match(instruction, /<[^>+]+/) && substr(instruction, RSTART + 1, RLENGTH - 1) !~ "^" name "\\(") {
        print name ": jump out of the function: " instruction; bad++
      }
      target = instruction
      sub(/^[a-z]+ +/, "", target)
      sub(/ .*/, "", target)
      if (target ~ /^[0-9a-f]+$/ && hex_at_most(target, address)) {
        print name ": backward jump: " instruction; bad++
      }
      if (mnemonic != "jmp" && !sink) {
        print name ": conditional branch: " instruction; bad++
      }
    }
  }
  END {
    finish()
    if (functions != 800) { print "found " functions " stage functions, not 800"; bad++ }
    if (bad) { exit 1 }
    print "800 stage functions, all straight-line"
  }'
