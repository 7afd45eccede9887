// The uniqueness proof over the compiled stages: every chain is walked through the
// stage tables over all 2^20 bit patterns of its line, and the grid is solved from the
// patterns the chains accept.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/grid_proof.h"

// Chains 0 to 19 are the row chains, 20 to 39 the column chains 0 to 19.
inline constexpr int PROOF_CHAIN_COUNT = 2 * LINE_COUNT;

// Walks one chain in this process by calling its entries of row_stage_table or
// col_stage_table, each stage at most once for each token and bit. The chain's token
// slots after its first and accepted_chains serve as scratch: the slots are left empty
// and accepted_chains as it was.
chain_walk walk_compiled_chain(int chain);

struct proof_result {
  std::vector<chain_walk> walks;         // one per chain, in chain order
  std::vector<grid_solution> solutions;  // at most max_solutions + 1, see solve_grid
};

// Walks all chains in `workers` child processes (chain i in worker i % workers), since
// the stages write shared globals, then solves the grid. Throws std::runtime_error when
// a worker cannot be started or does not report every chain dealt to it.
proof_result prove_puzzle(unsigned workers, std::size_t max_solutions);

// The number of CPUs this process may run on, at least 1.
unsigned available_cores();
