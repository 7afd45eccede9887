#!/usr/bin/env bash
# Reads the executable's ELF headers and symbols with readelf and fails unless it has the
# usual hardening: position independent (type DYN), full RELRO (a GNU_RELRO segment and
# immediate binding), a non-executable stack, the stack protector and fortified libc
# calls. Works for a dynamic executable and for a static PIE, whose symbols are in the
# symbol table rather than the dynamic one.
#   check_hardening.sh READELF EXECUTABLE
set -euo pipefail
readelf=$1
executable=$2
failures=0
check() {
  if [ "$2" = yes ]; then
    echo "ok   $1"
  else
    echo "FAIL $1"
    failures=$((failures + 1))
  fi
}
holds() { if "$@" >/dev/null; then echo yes; else echo no; fi; }

header=$("$readelf" -hW "$executable")
segments=$("$readelf" -lW "$executable")
dynamic=$("$readelf" -dW "$executable")
symbols=$("$readelf" -sW "$executable")

check "position independent (type DYN)" \
  "$(holds grep -Eq '^ *Type: +DYN ' <<<"$header")"
check "GNU_RELRO segment" \
  "$(holds grep -Eq '^ *GNU_RELRO ' <<<"$segments")"
check "immediate binding (BIND_NOW, or NOW in FLAGS or FLAGS_1)" \
  "$(holds grep -Eq '\((BIND_NOW)\)|\(FLAGS(_1)?\) .*\bNOW\b' <<<"$dynamic")"
# The flags column of GNU_STACK reads RW, never RWE.
check "non-executable stack" \
  "$(holds grep -Eq '^ *GNU_STACK( +0x[0-9a-f]+){5} RW +0x' <<<"$segments")"
check "stack protector (__stack_chk_fail)" \
  "$(holds grep -Eq ' __stack_chk_fail(@|$)' <<<"$symbols")"
check "fortified libc calls (__*_chk)" \
  "$(holds grep -Eq ' __[a-z0-9_]+_chk(@|$)' <<<"$symbols")"
[ "$failures" -eq 0 ]
