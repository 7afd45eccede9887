// The 800 generated stages and the two tables, checked against the puzzle data they
// were generated from.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

#include "driver/candidate.h"
#include "driver/stage_tables.h"
#include "driver/sweep.h"
#include "stages/all_stages.h"
#include "tests/fixtures/puzzle_data.h"
#include "tests/run_state_snapshot.h"

namespace {

// The first SetUp is the first use of start_up_state, so the snapshot predates every stage call
// and sweep; restoring on both ends keeps one test's slots and accept count out of the next.
class StagesTest : public ::testing::Test {
 protected:
  void SetUp() override { restore_run_state(start_up_state()); }
  void TearDown() override { restore_run_state(start_up_state()); }
};

// The chain and the stage within it of the row or column stage of a cell.
struct stage_place {
  const puzzle_chain& chain;
  int stage;
  bool sink;
  std::uint64_t* output_slot;  // nullptr for a sink
};

// Cells run row-major: cell 67 is grid row 3, column 7, whose row stage is stage 7 of chain 3
// writing row_tokens[68], and whose column stage is stage 3 of chain 27 writing col_tokens[87],
// one row below.
stage_place place_of(bool column, int cell) {
  const int grid_row = cell / GRID_SIDE;
  const int grid_column = cell % GRID_SIDE;
  if (column) {
    const bool sink = grid_row == GRID_SIDE - 1;
    return {puzzle_chains[GRID_SIDE + grid_column], grid_row, sink,
            sink ? nullptr : &col_tokens[cell + GRID_SIDE]};
  }
  const bool sink = grid_column == GRID_SIDE - 1;
  return {puzzle_chains[grid_row], grid_column, sink, sink ? nullptr : &row_tokens[cell + 1]};
}

// The copy gives evaluate_stage an array whose type has exactly N elements.
template <std::size_t N>
std::uint64_t evaluate_with_count(std::uint64_t token, std::uint64_t bit,
                                  const std::uint64_t* coefficients) {
  std::uint64_t exact[N];
  std::memcpy(exact, coefficients, sizeof exact);
  return evaluate_stage(token, bit, exact);
}

// evaluate_stage over a coefficient list of the chain's degree.
template <std::size_t... Degree>
std::uint64_t evaluate_listed(const stage_place& place, std::uint64_t token, std::uint64_t bit,
                              std::index_sequence<Degree...>) {
  // A degree-d chain has d + 1 coefficients per stage; the || fold tries degrees 33, 35, ..., 45
  // and stops at the first match, so degree 39 uses 40. Any other degree leaves 0.
  std::uint64_t result = 0;
  const std::uint64_t* coefficients = place.chain.coefficients[place.stage];
  ((place.chain.degree == static_cast<int>(33 + 2 * Degree)
        ? (result = evaluate_with_count<34 + 2 * Degree>(token, bit, coefficients), true)
        : false) ||
   ...);
  return result;
}

std::uint64_t expected_result(const stage_place& place, std::uint64_t token, std::uint64_t bit) {
  // The seven entries are the odd degrees 33 to 45 that DegreesAndValuesHaveTheirForms requires.
  return evaluate_listed(place, token, bit, std::make_index_sequence<7>{});
}

// Bit slots must all match; with nullptr no token slot is excused, so a sink may change none. The
// caller checks accepted_chains.
bool same_state_except(const run_state_snapshot& before, const std::uint64_t* changed_slot) {
  for (int cell = 0; cell < CELL_COUNT; ++cell) {
    if ((&row_tokens[cell] != changed_slot && row_tokens[cell] != before.row_tokens[cell]) ||
        (&col_tokens[cell] != changed_slot && col_tokens[cell] != before.col_tokens[cell]) ||
        row_bits[cell] != before.row_bits[cell] || col_bits[cell] != before.col_bits[cell]) {
      return false;
    }
  }
  return true;
}

// Each compiled stage, reached through its table, must match evaluate_stage on the puzzle data: a
// non-sink writes exactly that result into its line's next slot, and a sink adds one to
// accepted_chains exactly when the result is one of its chain's accept values.
TEST_F(StagesTest, EachStageChangesOnlyItsOutputSlotOrTheAcceptedCount) {
  const std::uint64_t tokens[] = {1, 2, 32768, 32769, 65535, 65536, 12345, 54321};
  for (const bool column : {false, true}) {
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
      const stage_place place = place_of(column, cell);
      stage_fn* const stage = (column ? col_stage_table : row_stage_table)[cell];
      for (const std::uint64_t token : tokens) {
        for (std::uint64_t bit = 0; bit <= 1; ++bit) {
          // Restored per call, as the previous call filled a slot or raised the count.
          restore_run_state(start_up_state());
          const run_state_snapshot before = capture_run_state();
          stage(token, bit);
          const std::uint64_t result = expected_result(place, token, bit);
          const bool accepts =
              result == place.chain.accept_values[0] || result == place.chain.accept_values[1];
          SCOPED_TRACE(testing::Message() << (column ? "column" : "row") << " stage of cell "
                                          << cell << ", token " << token << ", bit " << bit);
          ASSERT_TRUE(same_state_except(before, place.output_slot));
          if (place.sink) {
            ASSERT_EQ(accepted_chains, before.accepted_chains + (accepts ? 1 : 0));
          } else {
            ASSERT_EQ(*place.output_slot, result);
            ASSERT_EQ(accepted_chains, before.accepted_chains);
          }
        }
      }
    }
  }
}

// Entry 20 * r + c of each table must be the stage named for row r and column c, checked at line
// ends and row starts.
TEST(StageTables, HoldTheStageOfEachCell) {
  const struct {
    stage_fn* const* table;
    int cell;
    stage_fn* stage;
  } cases[] = {
      {row_stage_table, 0, row_stage_r00_c00},   {row_stage_table, 19, row_stage_r00_c19},
      {row_stage_table, 20, row_stage_r01_c00},  {row_stage_table, 67, row_stage_r03_c07},
      {row_stage_table, 139, row_stage_r06_c19}, {row_stage_table, 140, row_stage_r07_c00},
      {row_stage_table, 399, row_stage_r19_c19}, {col_stage_table, 0, col_stage_r00_c00},
      {col_stage_table, 19, col_stage_r00_c19},  {col_stage_table, 67, col_stage_r03_c07},
      {col_stage_table, 280, col_stage_r14_c00}, {col_stage_table, 380, col_stage_r19_c00},
      {col_stage_table, 399, col_stage_r19_c19},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.table[c.cell], c.stage)
        << (c.table == row_stage_table ? "row" : "column") << " table, entry " << c.cell;
  }
  // The set drops repeats, so its size counts distinct functions across both tables.
  std::set<stage_fn*> distinct;
  for (int cell = 0; cell < CELL_COUNT; ++cell) {
    distinct.insert(row_stage_table[cell]);
    distinct.insert(col_stage_table[cell]);
  }
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(STAGE_COUNT));
}

// The sweep must run all STAGE_COUNT stages, every sink must accept, and no token may remain in a
// slot.
TEST_F(StagesTest, IntendedGridRunsEveryStageAndEveryChainAccepts) {
  ASSERT_TRUE(decode_candidate(intended_candidate));
  EXPECT_EQ(run_sweep(), STAGE_COUNT);
  EXPECT_EQ(accepted_chains, CHAIN_COUNT);
  EXPECT_TRUE(all_token_slots_empty());
}

// A stalled chain cuts the sweep short, yet every slot still ends empty.
TEST_F(StagesTest, StallFixtureStopsAChainAndEndsTheSweep) {
  ASSERT_TRUE(decode_candidate(stall_candidate));
  EXPECT_LT(run_sweep(), STAGE_COUNT);
  EXPECT_LT(accepted_chains, CHAIN_COUNT);
  EXPECT_TRUE(all_token_slots_empty());
}

// Along the intended grid every stage before a sink yields non-zero, and the sinks meet
// their first accept value on some chains and their second on others, so both
// comparisons run end to end.
TEST(PuzzleData, IntendedGridMeetsBothAcceptPositions) {
  std::set<int> positions;
  for (int chain = 0; chain < CHAIN_COUNT; ++chain) {
    std::uint64_t token = puzzle_chains[chain].initial_token;
    for (int stage = 0; stage < GRID_SIDE; ++stage) {
      // Row chain r walks cells 20r to 20r + 19; column chain 20 + c walks c, c + 20, ..., c +
      // 380.
      const int cell =
          chain < GRID_SIDE ? GRID_SIDE * chain + stage : GRID_SIDE * stage + chain - GRID_SIDE;
      // Cell 4k + i is bit i of hex digit k, so cell 67 is bit 3 of digit 16.
      const int digit = intended_candidate[cell / 4];
      const int value = digit <= '9' ? digit - '0' : digit - 'a' + 10;
      const stage_place place = place_of(chain >= GRID_SIDE, cell);
      token = expected_result(place, token, (value >> (cell % 4)) & 1);
      if (stage < GRID_SIDE - 1) {
        ASSERT_NE(token, 0U) << "chain " << chain << " stage " << stage;
      }
    }
    const puzzle_chain& data = puzzle_chains[chain];
    ASSERT_TRUE(token == data.accept_values[0] || token == data.accept_values[1]) << chain;
    positions.insert(token == data.accept_values[0] ? 0 : 1);
  }
  EXPECT_EQ(positions, (std::set<int>{0, 1}));
}

// The seven degrees must all occur, matching expected_result's list, and initial tokens must equal
// the initial_tokens table that walk_compiled_chain starts from.
TEST(PuzzleData, DegreesAndValuesHaveTheirForms) {
  std::set<int> degrees;
  for (int chain = 0; chain < CHAIN_COUNT; ++chain) {
    const puzzle_chain& data = puzzle_chains[chain];
    degrees.insert(data.degree);
    EXPECT_EQ(data.degree % 2, 1);
    EXPECT_GE(data.degree, chain < GRID_SIDE ? 33 : 35) << chain;
    EXPECT_LE(data.degree, 45);
    for (int stage = 0; stage < GRID_SIDE; ++stage) {
      for (int k = 0; k <= data.degree; ++k) {
        EXPECT_GE(data.coefficients[stage][k], 1U);
        EXPECT_LE(data.coefficients[stage][k], 65536U);
      }
    }
    EXPECT_NE(data.accept_values[0], data.accept_values[1]);
    for (const std::uint64_t value : data.accept_values) {
      EXPECT_GE(value, 1U);
      EXPECT_LE(value, 65536U);
    }
    EXPECT_EQ(data.initial_token, initial_tokens[chain]);
  }
  EXPECT_EQ(degrees, (std::set<int>{33, 35, 37, 39, 41, 43, 45}));
}

}  // namespace
