// The uniqueness proof: one chain walked through the compiled stages in this process,
// and the whole proof with one worker process per available core.
#include <benchmark/benchmark.h>

#include "tools/puzzle_proof.h"

namespace {

// Argument: the chain, 0 to 19 a row chain, 20 to 39 a column chain.
void BM_WalkCompiledChain(benchmark::State& state) {
  const int chain = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(walk_compiled_chain(chain));
  }
}
BENCHMARK(BM_WalkCompiledChain)->Arg(0)->Arg(LINE_COUNT)->Unit(benchmark::kMillisecond);

// Real time: the work happens in the workers, not in this process.
void BM_WholeProof(benchmark::State& state) {
  const unsigned workers = available_cores();
  for (auto _ : state) {
    benchmark::DoNotOptimize(prove_puzzle(workers, 16));
  }
  state.counters["workers"] = workers;
}
BENCHMARK(BM_WholeProof)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
