// Saves and restores the whole run state, so that in-process tests can run the checker
// again and again from the state it has when main begins.
#pragma once

#include <cstdint>
#include <cstring>

#include "driver/run_state.h"

struct run_state_snapshot {
  std::uint64_t row_tokens[CELL_COUNT];
  std::uint64_t col_tokens[CELL_COUNT];
  std::uint64_t row_bits[CELL_COUNT];
  std::uint64_t col_bits[CELL_COUNT];
  std::int32_t accepted_chains;
};

inline run_state_snapshot capture_run_state() {
  run_state_snapshot snapshot;
  std::memcpy(snapshot.row_tokens, row_tokens, sizeof row_tokens);
  std::memcpy(snapshot.col_tokens, col_tokens, sizeof col_tokens);
  std::memcpy(snapshot.row_bits, row_bits, sizeof row_bits);
  std::memcpy(snapshot.col_bits, col_bits, sizeof col_bits);
  snapshot.accepted_chains = accepted_chains;
  return snapshot;
}

inline void restore_run_state(const run_state_snapshot& snapshot) {
  std::memcpy(row_tokens, snapshot.row_tokens, sizeof row_tokens);
  std::memcpy(col_tokens, snapshot.col_tokens, sizeof col_tokens);
  std::memcpy(row_bits, snapshot.row_bits, sizeof row_bits);
  std::memcpy(col_bits, snapshot.col_bits, sizeof col_bits);
  accepted_chains = snapshot.accepted_chains;
}

// The state as start-up left it. Captured on first use, which must come before any
// test changes the run state: every test that does so starts by restoring this.
inline const run_state_snapshot& start_up_state() {
  static const run_state_snapshot snapshot = capture_run_state();
  return snapshot;
}

// After a sweep every slot has been fired and emptied, whatever the stages yielded.
inline bool all_token_slots_empty() {
  for (int cell = 0; cell < CELL_COUNT; ++cell) {
    if (row_tokens[cell] != 0 || col_tokens[cell] != 0) {
      return false;
    }
  }
  return true;
}
