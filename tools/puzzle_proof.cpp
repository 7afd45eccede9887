#include "tools/puzzle_proof.h"

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include "driver/run_state.h"
#include "driver/stage_tables.h"

static_assert(LINE_LENGTH == GRID_SIDE && LINE_COUNT == GRID_SIDE &&
              PROOF_CHAIN_COUNT == CHAIN_COUNT);

namespace {

// A worker's report is a run of 32-bit words; per chain: the chain, the number of
// accepted patterns, the patterns, the number of stalled prefixes, then each prefix as
// its length and its bits.
using report = std::vector<std::uint32_t>;

void append_walk(report& words, int chain, const chain_walk& walk) {
  words.push_back(static_cast<std::uint32_t>(chain));
  words.push_back(static_cast<std::uint32_t>(walk.accepted.size()));
  words.insert(words.end(), walk.accepted.begin(), walk.accepted.end());
  words.push_back(static_cast<std::uint32_t>(walk.stalled.size()));
  for (const stalled_prefix& prefix : walk.stalled) {
    words.push_back(static_cast<std::uint32_t>(prefix.length));
    words.push_back(prefix.bits);
  }
}

// Reads one report into `walks`, marking each chain seen; false when it is malformed.
bool read_report(const report& words, std::vector<chain_walk>& walks, std::vector<bool>& seen) {
  std::size_t at = 0;
  auto next = [&](std::uint32_t& word) {
    if (at == words.size()) {
      return false;
    }
    word = words[at++];
    return true;
  };
  std::uint32_t chain = 0;
  while (next(chain)) {
    if (chain >= walks.size() || seen[chain]) {
      return false;
    }
    seen[chain] = true;
    chain_walk& walk = walks[chain];
    std::uint32_t count = 0;
    if (!next(count)) {
      return false;
    }
    for (line_pattern bits = 0; count > 0; --count) {
      if (!next(bits)) {
        return false;
      }
      walk.accepted.push_back(bits);
    }
    if (!next(count)) {
      return false;
    }
    for (std::uint32_t length = 0, bits = 0; count > 0; --count) {
      if (!next(length) || !next(bits)) {
        return false;
      }
      walk.stalled.push_back({static_cast<int>(length), bits});
    }
  }
  return true;
}

bool write_all(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno != EINTR) {
      return false;
    }
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    }
  }
  return true;
}

bool read_all(int fd, std::string& data) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) {
      return true;
    }
    if (got < 0 && errno != EINTR) {
      return false;
    }
    if (got > 0) {
      data.append(buffer, static_cast<std::size_t>(got));
    }
  }
}

// The body of a child: walk the chains dealt to it, write each one's report, and leave
// without running anything the parent registered for its own exit.
[[noreturn]] void run_worker(int fd, unsigned index, unsigned workers) {
  int status = 0;
  try {
    for (unsigned chain = index; chain < CHAIN_COUNT && status == 0; chain += workers) {
      report words;
      append_walk(words, static_cast<int>(chain), walk_compiled_chain(static_cast<int>(chain)));
      if (!write_all(fd, words.data(), words.size() * sizeof(std::uint32_t))) {
        status = 1;
      }
    }
  } catch (...) {
    status = 1;
  }
  _exit(status);
}

struct worker {
  pid_t pid;
  int fd;  // the read end of its pipe
};

std::string system_failure(const char* what) {
  std::string text = what;
  text += ": ";
  text += std::strerror(errno);
  return text;
}

}  // namespace

chain_walk walk_compiled_chain(int chain) {
  const bool row_side = chain < GRID_SIDE;
  const int line = chain % GRID_SIDE;
  stage_fn* const* const table = row_side ? row_stage_table : col_stage_table;
  std::uint64_t* const tokens = row_side ? row_tokens : col_tokens;
  // Cell of stage k: first_cell + stride * k; each stage writes the slot one stride on.
  const int first_cell = row_side ? GRID_SIDE * line : line;
  const int stride = row_side ? 1 : GRID_SIDE;

  // A stage's result depends on its token and bit alone, and from depth 16 on the tree
  // has more nodes than there are tokens: so each stage is called at most once for each
  // x = 2 * token + bit, and what it gave (for the sink, whether it accepted) is kept.
  constexpr std::uint32_t NOT_YET = ~std::uint32_t{0};
  constexpr std::size_t INPUTS = 2 * FIELD_PRIME;
  std::vector<std::uint32_t> kept(LINE_LENGTH * INPUTS, NOT_YET);
  auto once = [&](int stage, std::uint64_t token, std::uint64_t bit, auto&& call) {
    std::uint32_t& result = kept[static_cast<std::size_t>(stage) * INPUTS + 2 * token + bit];
    if (result == NOT_YET) {
      result = call();
    }
    return result;
  };

  return walk_chain(
      initial_tokens[chain],
      [&](int stage, std::uint64_t token, std::uint64_t bit) -> std::uint64_t {
        return once(stage, token, bit, [&] {
          const int next_slot = first_cell + stride * (stage + 1);
          table[next_slot - stride](token, bit);
          const auto result = static_cast<std::uint32_t>(tokens[next_slot]);
          tokens[next_slot] = 0;
          return result;
        });
      },
      [&](std::uint64_t token, std::uint64_t bit) {
        return once(LINE_LENGTH - 1, token, bit, [&] {
                 const std::int32_t before = accepted_chains;
                 table[first_cell + stride * (LINE_LENGTH - 1)](token, bit);
                 const std::uint32_t accepted = accepted_chains != before ? 1 : 0;
                 accepted_chains = before;
                 return accepted;
               }) != 0;
      });
}

proof_result prove_puzzle(unsigned workers, std::size_t max_solutions) {
  workers = std::clamp(workers, 1U, static_cast<unsigned>(CHAIN_COUNT));
  std::vector<worker> started;
  std::string failure;
  for (unsigned index = 0; index < workers; ++index) {
    int fds[2];
    if (pipe(fds) != 0) {
      failure = system_failure("cannot make a pipe");
      break;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      failure = system_failure("cannot start a worker");
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      for (const worker& earlier : started) {
        close(earlier.fd);
      }
      run_worker(fds[1], index, workers);
    }
    close(fds[1]);
    started.push_back({pid, fds[0]});
  }

  // Each pipe is read to its end before the next: workers never wait on each other, so
  // one blocked on a full pipe only waits for its turn.
  proof_result result;
  result.walks.resize(CHAIN_COUNT);
  std::vector<bool> seen(CHAIN_COUNT, false);
  for (const worker& child : started) {
    std::string data;
    const bool read_ok = read_all(child.fd, data);
    close(child.fd);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!failure.empty()) {
      continue;
    }
    if (!read_ok) {
      failure = system_failure("cannot read a worker's report");
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      failure = "a worker failed";
    } else {
      report words(data.size() / sizeof(std::uint32_t));
      if (!words.empty()) {
        std::memcpy(words.data(), data.data(), words.size() * sizeof(std::uint32_t));
      }
      if (data.size() % sizeof(std::uint32_t) != 0 || !read_report(words, result.walks, seen)) {
        failure = "a worker's report is malformed";
      }
    }
  }
  if (failure.empty() && std::find(seen.begin(), seen.end(), false) != seen.end()) {
    failure = "a chain was not reported";
  }
  if (!failure.empty()) {
    throw std::runtime_error(failure);
  }

  line_sets rows;
  line_sets cols;
  for (int line = 0; line < LINE_COUNT; ++line) {
    rows[line] = result.walks[line].accepted;
    cols[line] = result.walks[LINE_COUNT + line].accepted;
  }
  result.solutions = solve_grid(rows, cols, max_solutions);
  return result;
}

unsigned available_cores() {
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) {
    return static_cast<unsigned>(std::max(1, CPU_COUNT(&cpus)));
  }
  return std::max(1U, std::thread::hardware_concurrency());
}
