// The checker binary on random byte strings, MALFORMED_INPUT_RUNS of them as the build
// sets: it exits with 0 or 1, never by a signal; with 1 it has written nothing at all;
// with 0 it has written a verdict and nothing on standard error. Which of the two is due
// follows from the reading rules: skip white space, take the first word up to 100 bytes,
// accept exactly 100 lower-case hex digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/fixtures/puzzle_data.h"
#include "tests/process_runner.h"
#include "tests/test_seed.h"

namespace {

const std::string hex_digits = "0123456789abcdef";
const std::string white_space = " \t\n\v\f\r";

bool is_white_space(unsigned char byte) {
  return white_space.find(byte) != std::string::npos;
}

// Whether a run should get past validation, by the reading rules alone.
bool is_well_formed(const std::string& input) {
  std::size_t start = 0;
  while (start < input.size() && is_white_space(input[start])) {
    ++start;
  }
  std::size_t end = start;
  while (end < input.size() && end - start < 100 && !is_white_space(input[end])) {
    ++end;
  }
  if (end - start != 100) {
    return false;
  }
  for (std::size_t i = start; i < end; ++i) {
    if (hex_digits.find(input[i]) == std::string::npos) {
      return false;
    }
  }
  return true;
}

class input_maker {
 public:
  explicit input_maker(std::uint64_t seed) : random_(seed) {}

  std::string next() {
    switch (below(6)) {
      case 0:
        return random_bytes(below(300));
      case 1:  // a candidate with one byte replaced by any byte at all
        return with_byte(digits(100), below(100), static_cast<char>(below(256)));
      case 2:  // a candidate inside random white space
        return spaces(below(8)) + digits(100) + spaces(below(8));
      case 3:  // a long word: its first 100 bytes decide
        return digits(100 + below(200)) + (below(2) == 0 ? "\n" : random_bytes(below(20)));
      case 4:  // NUL bytes in or before the word
        return with_byte(spaces(below(3)) + digits(90 + below(20)), below(90), '\0');
      default:  // the intended grid, sometimes damaged, with something after it
        return with_byte(intended_candidate + random_bytes(below(10)), below(120),
                         below(2) == 0 ? hex_digits[below(16)] : static_cast<char>(below(256)));
    }
  }

 private:
  std::size_t below(std::size_t bound) {
    return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
  }
  std::string random_bytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(below(256));
    }
    return bytes;
  }
  std::string digits(std::size_t count) {
    std::string text(count, '0');
    for (char& digit : text) {
      digit = hex_digits[below(16)];
    }
    return text;
  }
  std::string spaces(std::size_t count) {
    std::string text(count, ' ');
    for (char& space : text) {
      space = white_space[below(white_space.size())];
    }
    return text;
  }
  static std::string with_byte(std::string text, std::size_t position, char byte) {
    if (position < text.size()) {
      text[position] = byte;
    }
    return text;
  }

  std::mt19937_64 random_;
};

bool is_verdict(const std::string& output) {
  const std::string flag_start = "Correct!\nThe flag is: qelto{";
  if (output == "Wrong!\n") {
    return true;
  }
  if (output.size() != flag_start.size() + 64 + 2 ||
      output.compare(0, flag_start.size(), flag_start) != 0 ||
      output.compare(output.size() - 2, 2, "}\n") != 0) {
    return false;
  }
  for (std::size_t i = flag_start.size(); i < output.size() - 2; ++i) {
    if (hex_digits.find(output[i]) == std::string::npos) {
      return false;
    }
  }
  return true;
}

std::string printable(const std::string& bytes) {
  std::string text;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x20 && value < 0x7f && value != '\\') {
      text += byte;
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", value);
      text += escape;
    }
  }
  return text;
}

// Process start-up dominates the time, so the runs go side by side on a few threads.
std::vector<process_result> run_checker_on(const std::vector<std::string>& inputs) {
  std::vector<process_result> results(inputs.size());
  std::atomic<std::size_t> next{0};
  const auto worker = [&] {
    for (std::size_t i = next++; i < inputs.size(); i = next++) {
      results[i] = run_process(CHECKER_PATH, inputs[i]);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = std::clamp(std::thread::hardware_concurrency(), 1U, 8U); i > 0; --i) {
    threads.emplace_back(worker);
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  return results;
}

TEST(MalformedInput, IsRefusedSilentlyAndNothingEndsTheCheckerBySignal) {
  SCOPED_TRACE("seed " + std::to_string(test_seed()));
  input_maker maker(test_seed());
  std::vector<std::string> inputs(MALFORMED_INPUT_RUNS);
  for (std::string& input : inputs) {
    input = maker.next();
  }
  const std::vector<process_result> results = run_checker_on(inputs);
  int refused = 0;
  for (std::size_t run = 0; run < inputs.size(); ++run) {
    const std::string& input = inputs[run];
    const process_result& result = results[run];
    const bool well_formed = is_well_formed(input);
    refused += well_formed ? 0 : 1;
    ASSERT_EQ(result.signal, 0) << printable(input);
    ASSERT_EQ(result.exit_status, well_formed ? 0 : 1) << printable(input);
    ASSERT_EQ(result.standard_error, "") << printable(input);
    if (well_formed) {
      ASSERT_TRUE(is_verdict(result.standard_output)) << printable(input);
    } else {
      ASSERT_EQ(result.standard_output, "") << printable(input);
    }
  }
  // Both outcomes must be well represented for the run to mean anything.
  EXPECT_GT(refused, static_cast<int>(inputs.size() / 4));
  EXPECT_LT(refused, static_cast<int>(inputs.size() * 3 / 4));
}

}  // namespace
