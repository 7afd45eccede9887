// One stage against its floor, for each odd degree from 33 to 45, and field_reduce alone.
//
// A stage here is evaluate_stage with compile-time coefficients in a function of its
// own, as in the generated stages; each call takes the previous result as its token,
// as along a chain, so the token varies and the calls wait for one another. The
// per_step counter is the time of a call divided by its d - 1 dependent steps: read
// stage/degree:D against stage_floor/degree:D.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "bench/floor_model.h"
#include "stages/stage_evaluation.h"

namespace {

template <std::size_t N>
struct coefficient_list {
  std::uint64_t values[N];
};

// Non-zero coefficients below FIELD_PRIME, so that every term is kept, as in the
// generated stages, where zero coefficients are rare.
template <std::size_t N>
constexpr coefficient_list<N> make_coefficients(std::uint64_t seed) {
  coefficient_list<N> list{};
  std::uint64_t state = seed;
  for (std::uint64_t& value : list.values) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    value = (state >> 33) % (FIELD_PRIME - 1) + 1;
  }
  return list;
}

template <int Degree>
[[gnu::noinline]] std::uint64_t stage_of_degree(std::uint64_t token, std::uint64_t bit) {
  static constexpr auto coefficients = make_coefficients<Degree + 1>(Degree);
  return evaluate_stage(token, bit, coefficients.values);
}

void set_per_step(benchmark::State& state, double steps_per_iteration) {
  state.counters["per_step"] =
      benchmark::Counter(steps_per_iteration, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

template <std::uint64_t (*Stage)(std::uint64_t, std::uint64_t), int Degree>
void chain_of_calls(benchmark::State& state) {
  std::uint64_t token = 1;
  std::uint64_t bit = 0;
  for (auto _ : state) {
    token = Stage(token, bit);
    bit ^= 1;
  }
  benchmark::DoNotOptimize(token);
  set_per_step(state, Degree - 1);
}

template <int... Degrees>
bool register_degrees(std::integer_sequence<int, Degrees...>) {
  ((benchmark::RegisterBenchmark(("stage/degree:" + std::to_string(Degrees)).c_str(),
                                 chain_of_calls<stage_of_degree<Degrees>, Degrees>),
    benchmark::RegisterBenchmark(("stage_floor/degree:" + std::to_string(Degrees)).c_str(),
                                 chain_of_calls<floor_model::stage_floor<Degrees>, Degrees>)),
   ...);
  return true;
}

[[maybe_unused]] const bool stages_registered =
    register_degrees(std::integer_sequence<int, 33, 35, 37, 39, 41, 43, 45>{});

// The values a stage reduces: products of a power and x = 2 * token + bit, and running
// sums, a reduced sum plus a coefficient times a power; all below 2^36.
constexpr std::size_t TYPICAL_INPUT_COUNT = 4096;

struct typical_inputs {
  std::uint64_t values[TYPICAL_INPUT_COUNT];
};

constexpr typical_inputs make_typical_inputs() {
  typical_inputs inputs{};
  std::uint64_t state = 12345;
  const auto below_prime = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % FIELD_PRIME;
  };
  for (std::size_t i = 0; i < TYPICAL_INPUT_COUNT; ++i) {
    const std::uint64_t power = below_prime();
    inputs.values[i] = i % 2 == 0 ? power * (2 * below_prime() + i % 4 / 2)
                                  : below_prime() + below_prime() * power;
  }
  return inputs;
}

constexpr typical_inputs TYPICAL_INPUTS = make_typical_inputs();

// The compiler's division by a constant (a multiplication by the inverse and a shift),
// the method field_reduce replaced (docs/performance.md).
std::uint64_t division_reduce(std::uint64_t value) {
  return value % FIELD_PRIME;
}

// Independent reductions: how many the core overlaps.
template <std::uint64_t (*Reduce)(std::uint64_t)>
void reduce_throughput(benchmark::State& state) {
  for (auto _ : state) {
    std::uint64_t total = 0;
    for (const std::uint64_t value : TYPICAL_INPUTS.values) {
      total += Reduce(value);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * TYPICAL_INPUT_COUNT);
}

// Each reduction waits for the one before (one addition between them): its latency.
template <std::uint64_t (*Reduce)(std::uint64_t)>
void reduce_latency(benchmark::State& state) {
  std::uint64_t result = 0;
  for (auto _ : state) {
    for (const std::uint64_t value : TYPICAL_INPUTS.values) {
      result = Reduce(value + result);
    }
  }
  benchmark::DoNotOptimize(result);
  state.SetItemsProcessed(state.iterations() * TYPICAL_INPUT_COUNT);
}

std::uint64_t call_field_reduce(std::uint64_t value) {
  return field_reduce(value);
}

BENCHMARK(reduce_throughput<call_field_reduce>)->Name("field_reduce/throughput");
BENCHMARK(reduce_latency<call_field_reduce>)->Name("field_reduce/latency");
BENCHMARK(reduce_throughput<division_reduce>)->Name("division_reduce/throughput");
BENCHMARK(reduce_latency<division_reduce>)->Name("division_reduce/latency");

}  // namespace
