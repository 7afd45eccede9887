// The whole sweep of 800 stages on the intended grid against its floor, the sum over
// the 800 stages of d - 1 dependent steps, made one after another. The per_step counter
// divides the time of a sweep by that sum in both, so sweep / sweep_floor reads off.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/floor_model.h"
#include "driver/candidate.h"
#include "driver/run_state.h"
#include "driver/sweep.h"
#include "tests/fixtures/puzzle_data.h"
#include "tests/run_state_snapshot.h"

namespace {

constexpr int STAGES_PER_CHAIN = GRID_SIDE;

int dependent_steps_per_sweep() {
  int steps = 0;
  for (const puzzle_chain& chain : puzzle_chains) {
    steps += STAGES_PER_CHAIN * (chain.degree - 1);
  }
  return steps;
}

void set_per_step(benchmark::State& state) {
  state.counters["per_step"] = benchmark::Counter(
      dependent_steps_per_sweep(),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The run state as start-up and decoding leave it for the intended grid, taken at the
// first call, before any sweep has cleared the initial tokens.
const run_state_snapshot& intended_start(bool& decoded) {
  static const bool intended_decoded = decode_candidate(intended_candidate);
  static const run_state_snapshot snapshot = capture_run_state();
  decoded = intended_decoded;
  return snapshot;
}

void sweep(benchmark::State& state) {
  bool decoded = false;
  const run_state_snapshot& start = intended_start(decoded);
  if (!decoded) {
    state.SkipWithError("the intended candidate does not decode");
    return;
  }
  for (auto _ : state) {
    restore_run_state(start);
    benchmark::DoNotOptimize(run_sweep());
    benchmark::ClobberMemory();
  }
  if (accepted_chains != CHAIN_COUNT) {
    state.SkipWithError("the sweep did not accept the intended grid");
    return;
  }
  set_per_step(state);
}

// Chain after chain, each of its stages taking the previous result as its token.
void sweep_floor(benchmark::State& state) {
  floor_model::stage_floor_fn* floors[CHAIN_COUNT];
  for (int chain = 0; chain < CHAIN_COUNT; ++chain) {
    floors[chain] = floor_model::stage_floor_of_degree(puzzle_chains[chain].degree);
    if (floors[chain] == nullptr) {
      state.SkipWithError("a chain has a degree the floor model does not cover");
      return;
    }
  }
  std::uint64_t token = 1;
  for (auto _ : state) {
    for (floor_model::stage_floor_fn* const floor : floors) {
      for (int stage = 0; stage < STAGES_PER_CHAIN; ++stage) {
        token = floor(token, static_cast<std::uint64_t>(stage & 1));
      }
    }
  }
  benchmark::DoNotOptimize(token);
  set_per_step(state);
}

BENCHMARK(sweep);
BENCHMARK(sweep_floor);

}  // namespace
