// The driver in-process: the state before main, decoding, and the sweep loop watched
// through recording stage tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "driver/candidate.h"
#include "driver/run_state.h"
#include "driver/sweep.h"
#include "tests/run_state_snapshot.h"

namespace {

// Each test starts and ends at the start-up state, so decoded bits, tokens and counts never carry
// from one test into the next.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override { restore_run_state(start_up_state()); }
  void TearDown() override { restore_run_state(start_up_state()); }
};

TEST_F(DriverTest, StartUpPlacesExactlyTheFortyInitialTokens) {
  const run_state_snapshot& state = start_up_state();
  // Row chain r starts at cell 20r and runs along its grid row; column chain c starts at cell c
  // and runs down. For example, row slot 40 holds row chain 2's token and column slot 5 holds
  // column chain 5's.
  for (int cell = 0; cell < CELL_COUNT; ++cell) {
    const bool row_first_slot = cell % GRID_SIDE == 0;
    const bool col_first_slot = cell < GRID_SIDE;
    EXPECT_EQ(state.row_tokens[cell], row_first_slot ? initial_tokens[cell / GRID_SIDE] : 0)
        << "row slot " << cell;
    EXPECT_EQ(state.col_tokens[cell], col_first_slot ? initial_tokens[GRID_SIDE + cell] : 0)
        << "column slot " << cell;
    EXPECT_EQ(state.row_bits[cell], 0U);
    EXPECT_EQ(state.col_bits[cell], 0U);
  }
  EXPECT_EQ(state.accepted_chains, 0);
}

// Tokens must be non-zero, because 0 marks an empty slot, and below 65537, as the stages require.
TEST(InitialTokens, AreNonZeroBelowThePrimeAndDistinct) {
  for (int chain = 0; chain < CHAIN_COUNT; ++chain) {
    EXPECT_GT(initial_tokens[chain], 0U);
    EXPECT_LT(initial_tokens[chain], 65537U);
    for (int other = 0; other < chain; ++other) {
      EXPECT_NE(initial_tokens[chain], initial_tokens[other]) << chain << " and " << other;
    }
  }
}

std::string repeated(char digit, int count) {
  return std::string(count, digit);
}

// Digit k fills cells 4k to 4k+3. For example, "a" is 10, binary 1010, giving cells 0 to 3 the
// bits 0,1,0,1; "6" as digit 99 gives cells 396 to 399 the bits 0,1,1,0.
TEST_F(DriverTest, DecodesEachDigitLeastSignificantBitFirstIntoBothArrays) {
  const struct {
    std::string candidate;
    int cell;
    std::uint64_t bits[4];  // cells cell .. cell+3
  } cases[] = {
      {"1" + repeated('0', 99), 0, {1, 0, 0, 0}},
      {"8" + repeated('0', 99), 0, {0, 0, 0, 1}},
      {"a" + repeated('0', 99), 0, {0, 1, 0, 1}},
      {repeated('0', 99) + "6", 396, {0, 1, 1, 0}},
      {repeated('0', 5) + "f" + repeated('0', 94), 20, {1, 1, 1, 1}},  // grid row 1 starts
  };
  for (const auto& c : cases) {
    // The reset happens per case, because each case checks all 400 cells, and bits left by the
    // previous case would show as unexpected ones.
    restore_run_state(start_up_state());
    ASSERT_TRUE(decode_candidate(c.candidate.c_str())) << c.candidate;
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
      const bool listed = cell >= c.cell && cell < c.cell + 4;
      const std::uint64_t expected = listed ? c.bits[cell - c.cell] : 0;
      EXPECT_EQ(row_bits[cell], expected) << c.candidate << " cell " << cell;
      EXPECT_EQ(col_bits[cell], expected) << c.candidate << " cell " << cell;
    }
  }
}

TEST_F(DriverTest, DecodesAllZerosAndAllOnes) {
  for (const char digit : {'0', 'f'}) {
    ASSERT_TRUE(decode_candidate(repeated(digit, 100).c_str()));
    for (int cell = 0; cell < CELL_COUNT; ++cell) {
      ASSERT_EQ(row_bits[cell], digit == 'f' ? 1U : 0U);
      ASSERT_EQ(col_bits[cell], digit == 'f' ? 1U : 0U);
    }
  }
}

TEST_F(DriverTest, RefusesMalformedCandidates) {
  std::string with_nul = repeated('0', 100);
  with_nul[40] = '\0';
  // The bytes 0xb0 and 0xe1 differ from '0' and 'a' only in the top bit, so they check that the
  // whole byte is compared. The NUL at 40 makes strlen 40, which fails the length check.
  const std::string cases[] = {
      "",
      repeated('0', 99),
      repeated('0', 101),
      repeated('0', 99) + "A",
      repeated('0', 99) + "g",
      repeated('0', 50) + "/" + repeated('0', 49),  // just below '0'
      repeated('0', 50) + ":" + repeated('0', 49),  // just above '9'
      repeated('0', 50) + "`" + repeated('0', 49),  // just below 'a'
      repeated('0', 50) + " " + repeated('0', 49),
      repeated('0', 99) + "\xb0",  // '0' + 128
      repeated('0', 99) + "\xe1",  // 'a' + 128
      with_nul,
  };
  for (const std::string& candidate : cases) {
    EXPECT_FALSE(decode_candidate(candidate.c_str())) << candidate;
  }
}

// Recording stages: each logs its call and passes on a non-zero token by the chain
// wiring, except where a test makes one yield 0.
struct stage_call {
  bool column;
  int cell;
  std::uint64_t token;
  std::uint64_t bit;
  bool operator==(const stage_call&) const = default;
};
// Shared by every recording stage; sweep_with_recorders clears it before each sweep.
std::vector<stage_call> calls;
int stalling_column_cell = -1;

template <bool Column, int Cell>
void recording_stage(std::uint64_t token, std::uint64_t bit) {
  calls.push_back({Column, Cell, token, bit});
  // Each result is Cell + 1000, which is non-zero and distinct per cell, so a test can tell which
  // stage left each token. Only the chosen column stage yields 0.
  const std::uint64_t result = Column && Cell == stalling_column_cell ? 0 : Cell + 1000;
  // This mirrors the chain wiring. Column stages write 20 cells on, except in the last grid row;
  // row stages write the next cell, except in the last column, where they write nothing.
  if (Column && Cell < CELL_COUNT - GRID_SIDE) {
    col_tokens[Cell + GRID_SIDE] = result;
  } else if (!Column && Cell % GRID_SIDE != GRID_SIDE - 1) {
    row_tokens[Cell + 1] = result;
  }
}

stage_fn* row_recorders[CELL_COUNT];
stage_fn* col_recorders[CELL_COUNT];

template <std::size_t... Cell>
void fill_recorders(std::index_sequence<Cell...>) {
  ((row_recorders[Cell] = recording_stage<false, Cell>,
    col_recorders[Cell] = recording_stage<true, Cell>),
   ...);
}

int sweep_with_recorders() {
  // Fills all 800 entries with compile-time instances, one per side and cell.
  fill_recorders(std::make_index_sequence<CELL_COUNT>{});
  calls.clear();
  return run_sweep_with(row_recorders, col_recorders);
}

TEST_F(DriverTest, SweepCallsEveryStageOnceColumnBeforeRowInCellOrder) {
  // The mixed digits make the bits vary across cells, so the expected calls carry both 0 and 1.
  ASSERT_TRUE(
      decode_candidate("0123456789abcdeffedcba9876543210"
                       "0123456789abcdeffedcba9876543210"
                       "0123456789abcdeffedcba9876543210"
                       "5a5a"));
  stalling_column_cell = -1;
  EXPECT_EQ(sweep_with_recorders(), STAGE_COUNT);
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(STAGE_COUNT));
  for (int cell = 0; cell < CELL_COUNT; ++cell) {
    // The token passed is the one that start-up or the chain's previous stage left.
    const std::uint64_t column_token =
        cell < GRID_SIDE ? start_up_state().col_tokens[cell] : cell - GRID_SIDE + 1000;
    const std::uint64_t row_token =
        cell % GRID_SIDE == 0 ? start_up_state().row_tokens[cell] : cell - 1 + 1000;
    // Because the column slot fires before the row slot, the column call for cell k sits at index
    // 2k and the row call at 2k + 1.
    EXPECT_EQ(calls[2 * cell], (stage_call{true, cell, column_token, col_bits[cell]}));
    EXPECT_EQ(calls[2 * cell + 1], (stage_call{false, cell, row_token, row_bits[cell]}));
  }
  EXPECT_TRUE(all_token_slots_empty());
}

TEST_F(DriverTest, SweepEndsWhenAChainStallsAndSkipsTheRestOfThatChain) {
  ASSERT_TRUE(decode_candidate(repeated('0', 100).c_str()));
  stalling_column_cell = 123;  // column chain 3 stops after grid row 6
  // Every stage writes a later cell, so all the other stages fire in the first pass. The second
  // pass calls nothing and ends the sweep.
  const int call_count = sweep_with_recorders();
  stalling_column_cell = -1;
  // Column stages of cells 143, 163, ..., 383 never run: 13 calls fewer.
  EXPECT_EQ(call_count, STAGE_COUNT - 13);
  EXPECT_EQ(calls.size(), static_cast<std::size_t>(call_count));
  for (const stage_call& call : calls) {
    // Column chain 3 is the cells with cell % 20 == 3. None of them past 123 may run, and no stage
    // may receive a zero token.
    EXPECT_FALSE(call.column && call.cell > 123 && call.cell % GRID_SIDE == 3) << call.cell;
    EXPECT_NE(call.token, 0U);
  }
  EXPECT_TRUE(all_token_slots_empty());
}

}  // namespace
