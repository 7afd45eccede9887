#include "driver/run_state.h"

std::uint64_t row_tokens[CELL_COUNT];
std::uint64_t col_tokens[CELL_COUNT];
std::uint64_t row_bits[CELL_COUNT];
std::uint64_t col_bits[CELL_COUNT];
std::int32_t accepted_chains;

// A constructor function rather than a static object: the arrays above are zero before
// any start-up code runs, so there is no initialisation order to get wrong.
[[gnu::constructor]] void load_initial_tokens() {
  for (int chain = 0; chain < GRID_SIDE; ++chain) {
    row_tokens[GRID_SIDE * chain] = initial_tokens[chain];
    col_tokens[chain] = initial_tokens[GRID_SIDE + chain];
  }
}
