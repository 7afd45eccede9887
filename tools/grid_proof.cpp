/*
 * Turns per-line sets of accepted patterns into the grids they allow, and converts grids to and
 * from their picture and candidate text. solve_grid first prunes the row and column sets against
 * each other with filter_lines until a round drops nothing. It then indexes every prefix of each
 * column's surviving patterns, and search places one row pattern at a time, checking each column's
 * bits so far against that index. The search stops once it holds one solution more than asked.
 */
#include "tools/grid_proof.h"

#include <cstdio>
#include <unordered_set>

namespace {

bool bit_of(line_pattern pattern, int index) {
  return ((pattern >> index) & 1U) != 0;
}

// Which values (bit 0: value 0 allowed, bit 1: value 1 allowed) each position of a line
// can take under a set of patterns.
std::array<unsigned, LINE_LENGTH> allowed_values(const std::vector<line_pattern>& patterns) {
  // Starts at 0, so a position of an empty set allows neither value; patterns {0b01, 0b11} give 2
  // (only 1) at position 0 and 3 at position 1.
  std::array<unsigned, LINE_LENGTH> allowed{};
  for (const line_pattern pattern : patterns) {
    for (int index = 0; index < LINE_LENGTH; ++index) {
      allowed[index] |= bit_of(pattern, index) ? 2U : 1U;
    }
  }
  return allowed;
}

// Drops from `lines[i]` every pattern whose cell i of crossing line k is impossible
// under `crossing[k]`. True when anything was dropped.
bool filter_lines(line_sets& lines, const line_sets& crossing) {
  // Cell k of line i is cell i of crossing line k, hence allowed[k][i]; it is computed once, from
  // crossing as it stood, before any line is filtered.
  std::array<std::array<unsigned, LINE_LENGTH>, LINE_COUNT> allowed;
  for (int k = 0; k < LINE_COUNT; ++k) {
    allowed[k] = allowed_values(crossing[k]);
  }
  bool changed = false;
  for (int i = 0; i < LINE_COUNT; ++i) {
    const auto kept_end =
        std::remove_if(lines[i].begin(), lines[i].end(), [&](line_pattern pattern) {
          for (int k = 0; k < LINE_COUNT; ++k) {
            if ((allowed[k][i] & (bit_of(pattern, k) ? 2U : 1U)) == 0) {
              return true;
            }
          }
          return false;
        });
    changed |= kept_end != lines[i].end();
    lines[i].erase(kept_end, lines[i].end());
  }
  return changed;
}

struct search {
  const line_sets& rows;
  // column_prefixes[c][n]: the first n bits of every pattern left for column c.
  std::array<std::array<std::unordered_set<line_pattern>, LINE_COUNT + 1>, LINE_COUNT>
      column_prefixes;
  std::size_t limit;
  grid_solution current{};
  std::vector<grid_solution> found;

  // columns_so_far holds each column's bits for rows 0 to row - 1; after adding this row, the
  // first row + 1 bits of every column must begin a surviving column pattern, so a full grid has
  // every column in its set. Each level gets its own copy, so backtracking needs no undo.
  void place_row(int row, const std::array<line_pattern, LINE_COUNT>& columns_so_far) {
    // Once limit grids are found, every pending level returns at once.
    if (found.size() >= limit) {
      return;
    }
    if (row == LINE_COUNT) {
      found.push_back(current);
      return;
    }
    for (const line_pattern pattern : rows[row]) {
      std::array<line_pattern, LINE_COUNT> columns = columns_so_far;
      bool fits = true;
      for (int column = 0; column < LINE_COUNT && fits; ++column) {
        columns[column] |= static_cast<line_pattern>(bit_of(pattern, column)) << row;
        fits = column_prefixes[column][row + 1].count(columns[column]) != 0;
      }
      if (fits) {
        // Later tries overwrite current.rows[row]; found keeps copies.
        current.rows[row] = pattern;
        place_row(row + 1, columns);
      }
    }
  }
};

}  // namespace

std::vector<grid_solution> solve_grid(const line_sets& row_sets, const line_sets& col_sets,
                                      std::size_t max_solutions) {
  // Copies, since pruning erases; the loop joins the two filter calls with bitwise |, not ||, so
  // the columns are filtered even in a round where the rows changed.
  line_sets rows = row_sets;
  line_sets cols = col_sets;
  // Propagation: a pattern survives only while every cell it sets is possible for the
  // crossing line. Each round drops patterns, so this ends.
  while (filter_lines(rows, cols) | filter_lines(cols, rows)) {
  }

  search state{rows, {}, max_solutions + 1, {}, {}};
  for (int column = 0; column < LINE_COUNT; ++column) {
    for (const line_pattern pattern : cols[column]) {
      for (int length = 0; length <= LINE_LENGTH; ++length) {
        // Length 3 gives mask 0b111; the full length keeps the whole pattern.
        const line_pattern mask =
            length == LINE_LENGTH ? ~line_pattern{0} : (line_pattern{1} << length) - 1;
        state.column_prefixes[column][length].insert(pattern & mask);
      }
    }
  }
  state.place_row(0, {});
  return state.found;
}

void print_chain_walks(const std::vector<chain_walk>& walks) {
  // Chains below 20 print as rows, the rest as columns, each by its index mod 20.
  for (std::size_t chain = 0; chain < walks.size(); ++chain) {
    std::printf("%s chain %2zu: %4zu accepted, %5zu stalled prefixes\n",
                chain < LINE_COUNT ? "row   " : "column", chain % LINE_COUNT,
                walks[chain].accepted.size(), walks[chain].stalled.size());
  }
}

line_pattern column_of(const grid_solution& grid, int column) {
  line_pattern pattern = 0;
  for (int row = 0; row < LINE_COUNT; ++row) {
    pattern |= static_cast<line_pattern>(bit_of(grid.rows[row], column)) << row;
  }
  return pattern;
}

std::string grid_picture(const grid_solution& grid) {
  std::string text;
  for (const line_pattern row : grid.rows) {
    for (int column = 0; column < LINE_LENGTH; ++column) {
      text += bit_of(row, column) ? '#' : '.';
    }
    text += '\n';
  }
  return text;
}

// 400 cells make 100 digits; cell / 20 and cell % 20 give row and column, so digit 16 covers
// columns 4 to 7 of row 3.
std::string grid_candidate(const grid_solution& grid) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string candidate;
  for (int digit = 0; digit < LINE_COUNT * LINE_LENGTH / 4; ++digit) {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const int cell = 4 * digit + i;
      value |= static_cast<unsigned>(bit_of(grid.rows[cell / LINE_LENGTH], cell % LINE_LENGTH))
               << i;
    }
    candidate += digits[value];
  }
  return candidate;
}

bool parse_grid_picture(const std::string& text, grid_solution& grid, std::string& error) {
  grid = {};
  int row = 0;
  std::size_t start = 0;
  // A final newline leaves start at the end, so it adds no empty line; an empty line elsewhere
  // fails the length check, as does a trailing carriage return.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    // Checked before the length, so surplus lines report as too many.
    if (row == LINE_COUNT) {
      error = "more than " + std::to_string(LINE_COUNT) + " lines";
      return false;
    }
    if (line.size() != LINE_LENGTH) {
      error = "line " + std::to_string(row + 1) + " is not " + std::to_string(LINE_LENGTH) +
              " characters long";
      return false;
    }
    for (int column = 0; column < LINE_LENGTH; ++column) {
      if (line[column] == '#') {
        grid.rows[row] |= line_pattern{1} << column;
      } else if (line[column] != '.') {
        error = "line " + std::to_string(row + 1) + " holds a character other than '#' and '.'";
        return false;
      }
    }
    ++row;
  }
  if (row != LINE_COUNT) {
    error = "fewer than " + std::to_string(LINE_COUNT) + " lines";
    return false;
  }
  return true;
}
