// A reference model of the checker, built from the puzzle tables alone: its own decoding,
// plain Horner evaluation modulo the prime for every stage, the stall and the sink rule.
// The compiled checker, run in-process, must agree with it on the number of stage calls,
// the count of accepted chains, the verdict and every token a stage receives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <utility>

#include "driver/candidate.h"
#include "driver/run_state.h"
#include "driver/stage_tables.h"
#include "driver/sweep.h"
#include "driver/verdict.h"
#include "tests/fixtures/puzzle_data.h"
#include "tests/run_state_snapshot.h"
#include "tests/test_seed.h"

namespace {

constexpr int SIDE = 20;
constexpr int CHAINS = 40;
constexpr int CELLS = 400;
constexpr std::uint64_t PRIME = 65537;
constexpr int MAX_DEGREE = 45;
static_assert(std::size(puzzle_chains[0].coefficients[0]) == MAX_DEGREE + 1);

// ---- The model ------------------------------------------------------------------------

struct model_run {
  int calls = 0;
  int accepted_chains = 0;
  // The token each stage receives, by chain and stage; 0 for a stage never reached.
  std::uint64_t received[CHAINS][SIDE] = {};
};

int hex_value(char digit) {
  return digit <= '9' ? digit - '0' : digit - 'a' + 10;
}

// Chains 0-19 run along the grid rows, chains 20-39 down the columns.
int cell_of(int chain, int stage) {
  return chain < SIDE ? SIDE * chain + stage : (chain - SIDE) + SIDE * stage;
}

// The candidate must be 100 lower-case hex digits. Stage by stage, each live chain's
// polynomial by Horner's rule, the chains side by side so that their independent steps
// overlap. A chain whose token is 0 has stalled, and its later stages never run.
void run_model(const std::string& candidate, model_run& run) {
  std::uint64_t bits[CELLS];
  for (int cell = 0; cell < CELLS; ++cell) {
    bits[cell] = (hex_value(candidate[cell / 4]) >> (cell % 4)) & 1;
  }
  run = model_run{};
  std::uint64_t token[CHAINS];
  for (int chain = 0; chain < CHAINS; ++chain) {
    token[chain] = puzzle_chains[chain].initial_token;
  }
  for (int stage = 0; stage < SIDE; ++stage) {
    std::uint64_t x[CHAINS];
    std::uint64_t value[CHAINS] = {};
    for (int chain = 0; chain < CHAINS; ++chain) {
      x[chain] = 2 * token[chain] + bits[cell_of(chain, stage)];
    }
    for (int power = MAX_DEGREE; power >= 0; --power) {
      for (int chain = 0; chain < CHAINS; ++chain) {
        if (power <= puzzle_chains[chain].degree) {
          value[chain] =
              (value[chain] * x[chain] + puzzle_chains[chain].coefficients[stage][power]) % PRIME;
        }
      }
    }
    for (int chain = 0; chain < CHAINS; ++chain) {
      if (token[chain] == 0) {
        continue;
      }
      run.received[chain][stage] = token[chain];
      ++run.calls;
      if (stage < SIDE - 1) {
        token[chain] = value[chain];
      } else if (value[chain] == puzzle_chains[chain].accept_values[0] ||
                 value[chain] == puzzle_chains[chain].accept_values[1]) {
        ++run.accepted_chains;
      }
    }
  }
}

// ---- The checker, in-process ----------------------------------------------------------

// The token each stage of the compiled checker receives, by side and cell, recorded on
// the way into the real stage.
std::uint64_t probed_row_tokens[CELL_COUNT];
std::uint64_t probed_col_tokens[CELL_COUNT];

template <bool Column, int Cell>
void probing_stage(std::uint64_t token, std::uint64_t bit) {
  (Column ? probed_col_tokens : probed_row_tokens)[Cell] = token;
  (Column ? col_stage_table : row_stage_table)[Cell](token, bit);
}

struct stage_tables {
  stage_fn* row[CELL_COUNT];
  stage_fn* col[CELL_COUNT];
};

template <std::size_t... Cell>
constexpr stage_tables make_probing_tables(std::index_sequence<Cell...>) {
  return {{&probing_stage<false, Cell>...}, {&probing_stage<true, Cell>...}};
}

constexpr stage_tables probing_tables = make_probing_tables(std::make_index_sequence<CELL_COUNT>{});

// What print_verdict writes, taken from standard output through a pipe. The verdict is a
// line or two, far below the capacity of a pipe.
class verdict_capture {
 public:
  verdict_capture() {
    if (pipe(pipe_fds_) != 0) {
      pipe_fds_[0] = pipe_fds_[1] = -1;
    }
  }
  ~verdict_capture() {
    close(pipe_fds_[0]);
    close(pipe_fds_[1]);
  }
  verdict_capture(const verdict_capture&) = delete;
  verdict_capture& operator=(const verdict_capture&) = delete;

  std::string verdict_of(const char* candidate) {
    std::fflush(stdout);
    const int saved_stdout = dup(STDOUT_FILENO);
    dup2(pipe_fds_[1], STDOUT_FILENO);
    print_verdict(candidate);
    std::fflush(stdout);
    dup2(saved_stdout, STDOUT_FILENO);
    close(saved_stdout);
    char buffer[512];
    const ssize_t length = read(pipe_fds_[0], buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
  }

 private:
  int pipe_fds_[2];
};

std::string verdict_line(const std::string& output) {
  return output.substr(0, output.find('\n'));
}

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { restore_run_state(start_up_state()); }
  void TearDown() override { restore_run_state(start_up_state()); }

  // Runs the checker on the candidate and compares the calls, the accepted chains and the
  // verdict with the model's. With trace, a second run through the probing tables
  // compares every token a stage receives as well.
  ::testing::AssertionResult agrees_with_model(const std::string& candidate, bool trace) {
    run_model(candidate, model_);

    restore_run_state(start_up_state());
    if (!decode_candidate(candidate.c_str())) {
      return ::testing::AssertionFailure() << "refused " << candidate;
    }
    const int calls = run_sweep();
    if (calls != model_.calls || accepted_chains != model_.accepted_chains) {
      return ::testing::AssertionFailure()
             << candidate << ": run_sweep made " << calls << " calls and accepted "
             << accepted_chains << " chains, the model " << model_.calls << " and "
             << model_.accepted_chains;
    }
    const std::string expected = model_.accepted_chains == CHAINS ? "Correct!" : "Wrong!";
    const std::string verdict = verdict_line(capture_.verdict_of(candidate.c_str()));
    if (verdict != expected) {
      return ::testing::AssertionFailure()
             << candidate << ": verdict \"" << verdict << "\", the model's \"" << expected << "\"";
    }
    if (!trace) {
      return ::testing::AssertionSuccess();
    }

    restore_run_state(start_up_state());
    decode_candidate(candidate.c_str());
    std::fill(std::begin(probed_row_tokens), std::end(probed_row_tokens), 0);
    std::fill(std::begin(probed_col_tokens), std::end(probed_col_tokens), 0);
    const int probed_calls = run_sweep_with(probing_tables.row, probing_tables.col);
    if (probed_calls != model_.calls || accepted_chains != model_.accepted_chains) {
      return ::testing::AssertionFailure() << candidate << ": the probed sweep disagrees";
    }
    for (int chain = 0; chain < CHAINS; ++chain) {
      for (int stage = 0; stage < SIDE; ++stage) {
        const int cell = cell_of(chain, stage);
        const std::uint64_t received =
            chain < SIDE ? probed_row_tokens[cell] : probed_col_tokens[cell];
        if (received != model_.received[chain][stage]) {
          return ::testing::AssertionFailure()
                 << candidate << ": stage " << stage << " of chain " << chain << " received "
                 << received << ", the model's " << model_.received[chain][stage];
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  model_run model_;
  verdict_capture capture_;
};

// ---- Candidates -----------------------------------------------------------------------

std::string seed_note() {
  return "seed " + std::to_string(test_seed());
}

const char HEX_DIGITS[] = "0123456789abcdef";
constexpr int RANDOM_SHARDS = 4;

std::string flipped(std::string candidate, int cell) {
  const int digit = hex_value(candidate[cell / 4]) ^ (1 << (cell % 4));
  candidate[cell / 4] = HEX_DIGITS[digit];
  return candidate;
}

// Cells of the intended grid in kept rows or columns, random bits elsewhere, so that
// some chains accept and the rest do not; with nothing kept, a uniform random grid.
std::string random_candidate(std::mt19937_64& random) {
  std::uniform_int_distribution<int> kind_of(0, 2);
  const int kind = kind_of(random);
  const std::uint64_t kept_lines = kind == 0 ? 0 : random();
  std::string candidate = intended_candidate;
  for (int cell = 0; cell < CELLS; ++cell) {
    const int line = kind == 1 ? cell / SIDE : cell % SIDE;
    if (((kept_lines >> line) & 1) == 0 && (random() & 1) != 0) {
      candidate = flipped(candidate, cell);
    }
  }
  return candidate;
}

// ---- Tests ----------------------------------------------------------------------------

TEST_F(ModelTest, ModelAcceptsTheIntendedGridAndStallsOnTheStallFixture) {
  run_model(intended_candidate, model_);
  EXPECT_EQ(model_.calls, 800);
  EXPECT_EQ(model_.accepted_chains, CHAINS);
  run_model(stall_candidate, model_);
  EXPECT_LT(model_.calls, 800);
  EXPECT_LT(model_.accepted_chains, CHAINS);
}

TEST_F(ModelTest, AgreesOnTheFixtures) {
  EXPECT_TRUE(agrees_with_model(intended_candidate, true));
  EXPECT_TRUE(agrees_with_model(stall_candidate, true));
}

TEST_F(ModelTest, AgreesOnEverySingleBitFlipOfTheIntendedGrid) {
  for (int cell = 0; cell < CELLS; ++cell) {
    ASSERT_TRUE(agrees_with_model(flipped(intended_candidate, cell), true));
    // Only the row and the column through the cell can lose their acceptance.
    EXPECT_GE(model_.accepted_chains, CHAINS - 2) << "cell " << cell;
  }
}

TEST_F(ModelTest, AgreesOnRandomFewBitFlipsOfTheIntendedGrid) {
  SCOPED_TRACE(seed_note());
  std::mt19937_64 random(test_seed() + RANDOM_SHARDS);
  std::uniform_int_distribution<int> flip_count(2, 8);
  std::uniform_int_distribution<int> any_cell(0, CELLS - 1);
  for (int trial = 0; trial < 5000; ++trial) {
    std::string candidate = intended_candidate;
    for (int flips = flip_count(random); flips > 0; --flips) {
      candidate = flipped(candidate, any_cell(random));
    }
    ASSERT_TRUE(agrees_with_model(candidate, true));
  }
}

// 100,000 random candidates in shards, which ctest can run side by side. One in four also
// has its tokens traced: the sweep itself costs most of the time.
class RandomCandidates : public ModelTest, public ::testing::WithParamInterface<int> {};

TEST_P(RandomCandidates, AgreeWithTheModel) {
  SCOPED_TRACE(seed_note());
  std::mt19937_64 random(test_seed() + static_cast<std::uint64_t>(GetParam()));
  int accepted_seen[CHAINS + 1] = {};
  for (int trial = 0; trial < 100000 / RANDOM_SHARDS; ++trial) {
    const std::string candidate = random_candidate(random);
    ASSERT_TRUE(agrees_with_model(candidate, trial % 4 == 0));
    ++accepted_seen[model_.accepted_chains];
  }
  // The kept rows and columns must have made partial acceptance common, or the sink
  // rule would hardly have been compared.
  int partial = 0;
  for (int count = 1; count < CHAINS; ++count) {
    partial += accepted_seen[count];
  }
  EXPECT_GT(partial, 100000 / RANDOM_SHARDS / 2);
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomCandidates, ::testing::Range(0, RANDOM_SHARDS));

}  // namespace
