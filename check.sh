#!/usr/bin/env bash
# Builds the release checker when needed and runs it on standard input. Everything the
# build prints goes to standard error, so standard output carries the checker's alone.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh cmake ninja-build g++ libssl-dev >&2
{
  cmake --preset checker
  cmake --build --preset checker
} >&2
exec build/checker/checker
