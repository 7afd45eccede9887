// Proves from the compiled stages which grids the checker accepts: walks every chain
// over all bit patterns of its line, one worker process per core, then solves the grid.
//
//   solve_puzzle
//
// Prints each chain's number of accepted patterns and stalled prefixes, then every
// accepted grid (at most SOLUTION_LIMIT) as a picture and as its candidate. Exit status:
// 0 when exactly one grid is accepted, 1 otherwise, 2 on a usage or system error.
#include <cstddef>
#include <cstdio>
#include <exception>

#include "tools/puzzle_proof.h"

namespace {

constexpr std::size_t SOLUTION_LIMIT = 16;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: %s\n", argv[0]);
    return 2;
  }
  proof_result proof;
  try {
    proof = prove_puzzle(available_cores(), SOLUTION_LIMIT);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "solve_puzzle: %s\n", error.what());
    return 2;
  }

  print_chain_walks(proof.walks);
  const std::size_t count = proof.solutions.size();
  if (count == 0) {
    std::printf("no grid is accepted\n");
  } else if (count == 1) {
    std::printf("exactly one grid is accepted:\n");
  } else if (count <= SOLUTION_LIMIT) {
    std::printf("%zu grids are accepted:\n", count);
  } else {
    std::printf("more than %zu grids are accepted; the first %zu:\n", SOLUTION_LIMIT,
                SOLUTION_LIMIT);
  }
  for (std::size_t i = 0; i < count && i < SOLUTION_LIMIT; ++i) {
    std::printf("\n%s%s\n", grid_picture(proof.solutions[i]).c_str(),
                grid_candidate(proof.solutions[i]).c_str());
  }
  return count == 1 ? 0 : 1;
}
