// The state of one run: sizes of the grid, the token store, the cell bits and the
// count of accepted chains. All of it is zero-initialised static storage owned by the
// driver; the only writes before main are those of load_initial_tokens.
#pragma once

#include <cstdint>

inline constexpr int GRID_SIDE = 20;
inline constexpr int CELL_COUNT = GRID_SIDE * GRID_SIDE;
inline constexpr int CHAIN_COUNT = 2 * GRID_SIDE;
inline constexpr int STAGE_COUNT = 2 * CELL_COUNT;
inline constexpr int CANDIDATE_LENGTH = CELL_COUNT / 4;

// Slot j feeds the stage of cell j on the same side; 0 marks an empty slot.
extern std::uint64_t row_tokens[CELL_COUNT];
extern std::uint64_t col_tokens[CELL_COUNT];

// The decoded candidate, one bit (0 or 1) per cell, the same value in both arrays.
extern std::uint64_t row_bits[CELL_COUNT];
extern std::uint64_t col_bits[CELL_COUNT];

// Raised by each sink that accepts; the verdict compares it with CHAIN_COUNT.
extern std::int32_t accepted_chains;

// Puzzle data: the initial tokens of row chains 0 to 19, then of column chains 0 to 19.
extern const std::uint64_t initial_tokens[CHAIN_COUNT];

// Places the 40 initial tokens in the first slots of their chains. Runs once, before
// main, as a start-up initializer.
void load_initial_tokens();
