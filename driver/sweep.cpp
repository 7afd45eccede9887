/*
 * Runs the stages through the two tables in passes over the 400 cells, the column slot before the
 * row slot, until STAGE_COUNT calls are counted or a pass calls nothing. fire_slot is the one
 * place where a slot is read, counted and emptied.
 */
#include "driver/sweep.h"

#include <cstdint>

#include "driver/stage_tables.h"

namespace {

// Count, call, then clear: a stage writes only slots further on, never its own.
void fire_slot(std::uint64_t (&tokens)[CELL_COUNT], const std::uint64_t (&bits)[CELL_COUNT],
               stage_fn* const (&table)[CELL_COUNT], int cell, int& call_count) {
  const std::uint64_t token = tokens[cell];
  if (token == 0) {
    return;
  }
  ++call_count;
  table[cell](token, bits[cell]);
  // Emptying the slot keeps later passes from calling this stage again.
  tokens[cell] = 0;
}

}  // namespace

int run_sweep_with(stage_fn* const (&row_table)[CELL_COUNT],
                   stage_fn* const (&col_table)[CELL_COUNT]) {
  int call_count = 0;
  for (;;) {
    const int calls_before_pass = call_count;
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
      fire_slot(col_tokens, col_bits, col_table, cell, call_count);
      fire_slot(row_tokens, row_bits, row_table, cell, call_count);
    }
    if (call_count >= STAGE_COUNT || call_count == calls_before_pass) {
      return call_count;
    }
  }
}

int run_sweep() {
  return run_sweep_with(row_stage_table, col_stage_table);
}
