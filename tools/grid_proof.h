// The pieces of the uniqueness proof that do not depend on where the stages come from:
// walking one chain over all 2^20 bit patterns of its line, and solving the grid from
// the accepted patterns of the 20 rows and the 20 columns.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int LINE_LENGTH = 20;
inline constexpr int LINE_COUNT = 20;

// Bit k of a line pattern is the cell bit that stage k of the chain takes.
using line_pattern = std::uint32_t;

// A prefix of `length` stage bits after which a stage that is not a sink yielded 0.
struct stalled_prefix {
  int length;
  line_pattern bits;
  bool operator==(const stalled_prefix&) const = default;
};

struct chain_walk {
  std::vector<line_pattern> accepted;   // ascending
  std::vector<stalled_prefix> stalled;  // in depth-first order, bit 0 before bit 1
};

// Walks the tree of all bit patterns, sharing prefixes: 2^21 - 2 stage calls when no
// stage stalls. `step(stage, token, bit)` returns the result of non-sink stage `stage`;
// `sink_accepts(token, bit)` tells whether the chain's sink accepts.
template <class Step, class SinkAccepts>
chain_walk walk_chain(std::uint64_t initial_token, Step&& step, SinkAccepts&& sink_accepts) {
  chain_walk walk;
  // Depth-first: the token at each depth is shared by every pattern below it.
  auto visit = [&](auto&& self, int stage, std::uint64_t token, line_pattern bits) -> void {
    for (std::uint64_t bit = 0; bit <= 1; ++bit) {
      const line_pattern next_bits = bits | static_cast<line_pattern>(bit << stage);
      if (stage == LINE_LENGTH - 1) {
        if (sink_accepts(token, bit)) {
          walk.accepted.push_back(next_bits);
        }
        continue;
      }
      const std::uint64_t result = step(stage, token, bit);
      if (result == 0) {
        walk.stalled.push_back({stage + 1, next_bits});
        continue;
      }
      self(self, stage + 1, result, next_bits);
    }
  };
  visit(visit, 0, initial_token, 0);
  std::sort(walk.accepted.begin(), walk.accepted.end());
  return walk;
}

// One line per chain, row chains first: its accepted patterns and stalled prefixes.
void print_chain_walks(const std::vector<chain_walk>& walks);

// Bit c of rows[r] is the cell in grid row r and grid column c.
struct grid_solution {
  std::array<line_pattern, LINE_COUNT> rows;
  bool operator==(const grid_solution&) const = default;
};

using line_sets = std::array<std::vector<line_pattern>, LINE_COUNT>;

// Every grid whose rows and columns all lie in their sets, up to `max_solutions`
// (the search stops once it has found one more than that, so the caller can tell).
std::vector<grid_solution> solve_grid(const line_sets& row_sets, const line_sets& col_sets,
                                      std::size_t max_solutions);

// Column c of a grid as a line pattern: bit r is the cell in grid row r.
line_pattern column_of(const grid_solution& grid, int column);

// Conversions between a grid, its picture ('#' for 1, '.' for 0, one line per grid
// row) and its candidate (100 lowercase hex digits, cell 4k + i in bit i of digit k).
std::string grid_picture(const grid_solution& grid);
std::string grid_candidate(const grid_solution& grid);
bool parse_grid_picture(const std::string& text, grid_solution& grid, std::string& error);
