// The uniqueness proof: on the committed puzzle it must find exactly the intended grid
// and the stall that the stall fixture is built on; solve_grid on small hand-made sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/run_state.h"
#include "tests/fixtures/puzzle_data.h"
#include "tools/grid_proof.h"
#include "tools/puzzle_proof.h"

namespace {

constexpr line_pattern FULL_LINE = (line_pattern{1} << LINE_LENGTH) - 1;

// A candidate's grid: cell 4k + i is bit i of digit k.
grid_solution grid_of_candidate(const std::string& candidate) {
  grid_solution grid{};
  for (int cell = 0; cell < LINE_COUNT * LINE_LENGTH; ++cell) {
    const char digit = candidate.at(static_cast<std::size_t>(cell / 4));
    const unsigned value = static_cast<unsigned>(digit <= '9' ? digit - '0' : digit - 'a' + 10);
    grid.rows[cell / LINE_LENGTH] |= static_cast<line_pattern>((value >> (cell % 4)) & 1U)
                                     << (cell % LINE_LENGTH);
  }
  return grid;
}

// One test, so that the proof runs once: its workers' reports carry both the accepted
// patterns and the stalled prefixes across a pipe.
TEST(PuzzleProof, AcceptsOnlyTheIntendedGridAndFindsTheFixtureStall) {
  const proof_result proof = prove_puzzle(available_cores(), 4);
  ASSERT_EQ(proof.walks.size(), static_cast<std::size_t>(PROOF_CHAIN_COUNT));
  ASSERT_EQ(proof.solutions.size(), 1U);
  EXPECT_EQ(grid_candidate(proof.solutions[0]), intended_candidate);
  EXPECT_EQ(grid_picture(proof.solutions[0]), intended_picture);

  // The stall fixture starts one of its rows with a prefix that stalls that row chain.
  const grid_solution stalled = grid_of_candidate(stall_candidate);
  bool found = false;
  for (int row = 0; row < LINE_COUNT; ++row) {
    for (const stalled_prefix& prefix : proof.walks[row].stalled) {
      ASSERT_GE(prefix.length, 1);
      ASSERT_LT(prefix.length, LINE_LENGTH);
      const line_pattern mask = (line_pattern{1} << prefix.length) - 1;
      found |= (stalled.rows[row] & mask) == prefix.bits;
    }
  }
  EXPECT_TRUE(found) << stall_candidate;
}

// The in-process walk that the benchmarks use: on a column chain, whose slots lie 20
// apart, it accepts the intended line and leaves the run state as it found it.
TEST(PuzzleProof, InProcessWalkAcceptsTheIntendedColumnAndKeepsTheRunState) {
  const int column = LINE_COUNT - 1;
  const grid_solution intended = grid_of_candidate(intended_candidate);
  const std::vector<std::uint64_t> rows_before(row_tokens, row_tokens + CELL_COUNT);
  const std::vector<std::uint64_t> cols_before(col_tokens, col_tokens + CELL_COUNT);
  accepted_chains = 7;
  const chain_walk walk = walk_compiled_chain(LINE_COUNT + column);
  EXPECT_EQ(accepted_chains, 7);
  accepted_chains = 0;
  EXPECT_EQ(std::vector<std::uint64_t>(row_tokens, row_tokens + CELL_COUNT), rows_before);
  EXPECT_EQ(std::vector<std::uint64_t>(col_tokens, col_tokens + CELL_COUNT), cols_before);
  EXPECT_TRUE(
      std::binary_search(walk.accepted.begin(), walk.accepted.end(), column_of(intended, column)));
}

// Every line of both sides may take any of `patterns`.
line_sets all_lines(const std::vector<line_pattern>& patterns) {
  line_sets sets;
  sets.fill(patterns);
  return sets;
}

grid_solution uniform_grid(line_pattern row) {
  grid_solution grid;
  grid.rows.fill(row);
  return grid;
}

struct solve_case {
  const char* name;
  line_sets rows;
  line_sets cols;
  std::size_t max_solutions;
  std::vector<grid_solution> expected;  // in any order
};

TEST(SolveGrid, ReportsEveryGridUpToOneMoreThanTheLimit) {
  line_sets empty_row_seven = all_lines({0, FULL_LINE});
  empty_row_seven[7].clear();
  // Column 0 also allows a lone cell in row 3, and row 4 a lone cell, or a gap, in
  // column 5: none of these fits into a whole grid.
  line_sets stray_rows = all_lines({0, FULL_LINE});
  stray_rows[4].push_back(line_pattern{1} << 5);
  stray_rows[4].push_back(FULL_LINE ^ (line_pattern{1} << 5));
  line_sets stray_cols = all_lines({0, FULL_LINE});
  stray_cols[0].push_back(line_pattern{1} << 3);

  const std::vector<solve_case> cases = {
      {"all empty or all full",
       all_lines({0, FULL_LINE}),
       all_lines({0, FULL_LINE}),
       4,
       {uniform_grid(0), uniform_grid(FULL_LINE)}},
      {"stray patterns that fit no grid",
       stray_rows,
       stray_cols,
       4,
       {uniform_grid(0), uniform_grid(FULL_LINE)}},
      {"limit 1 still shows a second grid",
       all_lines({0, FULL_LINE}),
       all_lines({0, FULL_LINE}),
       1,
       {uniform_grid(0), uniform_grid(FULL_LINE)}},
      {"rows full, columns empty", all_lines({FULL_LINE}), all_lines({0}), 4, {}},
      {"one row with no pattern", empty_row_seven, all_lines({0, FULL_LINE}), 4, {}},
  };
  for (const solve_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> found;
    for (const grid_solution& grid : solve_grid(c.rows, c.cols, c.max_solutions)) {
      found.push_back(grid_candidate(grid));
    }
    std::vector<std::string> expected;
    for (const grid_solution& grid : c.expected) {
      expected.push_back(grid_candidate(grid));
    }
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }
}

}  // namespace
