#!/usr/bin/env bash
# Builds everything with warnings as errors and runs the whole test suite through ctest,
# once with the checker linked dynamically and once as the static PIE that check.sh runs;
# then the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and a
# bounded libFuzzer run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-packages.sh cmake ninja-build g++ libssl-dev libgtest-dev libbenchmark-dev \
  binutils valgrind clang libclang-rt-14-dev
cmake --workflow --preset ci
cmake --workflow --preset ci-static
cmake --workflow --preset asan
cmake --workflow --preset fuzz
