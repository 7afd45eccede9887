// The checker binary end to end: exact bytes on both streams and the exit status.
#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/puzzle_data.h"
#include "tests/process_runner.h"

namespace {

// Computed with sha256sum over the 100 characters of intended_candidate, not by the
// checker's own code. Update it when the intended grid changes.
const std::string intended_flag_line =
    "The flag is: qelto{a70843bf0886a6e69a5dddb659c16a7bafff5f61b91d2b402211aeb8a8f12f05}\n";

// The verdict line comes first, then the flag line. Output is matched byte for byte, so any extra
// text fails the case.
const std::string correct_output = "Correct!\n" + intended_flag_line;
const std::string wrong_output = "Wrong!\n";
const std::string intended = intended_candidate;

std::string repeated(char digit, int count) {
  return std::string(count, digit);
}

// Takes the text by value and returns the changed copy, so one base string serves several cases.
// The position must lie inside the text.
std::string with_character(std::string text, std::size_t position, char replacement) {
  text[position] = replacement;
  return text;
}

// One run of the checker: a label for failure messages, the bytes fed to standard input, and the
// exit status and standard output expected.
struct cli_case {
  const char* what;
  std::string input;
  int exit_status;
  std::string output;
};

// Every run must end by exit rather than by a signal, and must write nothing to standard error.
void expect_run(const cli_case& c) {
  const process_result result = run_process(CHECKER_PATH, c.input);
  EXPECT_EQ(result.signal, 0) << c.what;
  EXPECT_EQ(result.exit_status, c.exit_status) << c.what;
  EXPECT_EQ(result.standard_output, c.output) << c.what;
  EXPECT_EQ(result.standard_error, "") << c.what;
}

TEST(CheckerCli, AnswersEachInputWithExactBytesAndStatus) {
  // Status 1 with no output is a decode failure, before any verdict. The "%100s" read skips
  // leading white space, stops at white space and takes at most 100 characters. So 150 zeros read
  // as 100 zeros, and a second word is never reached.
  const cli_case cases[] = {
      {"empty input", "", 1, ""},
      {"white space only", " \t\n\n  \r\n", 1, ""},
      {"99 digits", repeated('0', 99), 1, ""},
      {"99 digits and a line break", repeated('0', 99) + "\n", 1, ""},
      {"upper-case A", with_character(repeated('0', 100), 37, 'A'), 1, ""},
      {"upper-case hex of the intended grid", with_character(intended, 5, 'F'), 1, ""},
      {"letter g", with_character(repeated('a', 100), 99, 'g'), 1, ""},
      {"byte of 128", with_character(repeated('0', 100), 0, '\x80'), 1, ""},
      {"byte of 255", with_character(repeated('0', 100), 50, '\xff'), 1, ""},
      {"NUL byte", with_character(repeated('0', 100), 60, '\0'), 1, ""},
      {"two words of 50", repeated('1', 50) + " " + repeated('1', 50) + "\n", 1, ""},
      {"100 zeros", repeated('0', 100) + "\n", 0, wrong_output},
      {"100 f", repeated('f', 100), 0, wrong_output},
      {"100 digits after spaces, tabs and blank lines", " \t \n\n\t" + repeated('5', 100), 0,
       wrong_output},
      {"longer word of zeros", repeated('0', 150), 0, wrong_output},
      {"the intended grid", intended + "\n", 0, correct_output},
      {"the intended grid without a line break", intended, 0, correct_output},
      {"the intended grid after white space", "\n\n  \t" + intended + "\n", 0, correct_output},
      // Only the first 100 characters are read, and only they are hashed.
      {"the intended grid as the start of a longer word", intended + "0123abc\n", 0,
       correct_output},
      {"the intended grid followed by garbage", intended + "XYZ\xff", 0, correct_output},
      {"the intended grid as the second word", "0 " + intended, 1, ""},
      {"the stall fixture", std::string(stall_candidate) + "\n", 0, wrong_output},
  };
  for (const cli_case& c : cases) {
    expect_run(c);
  }
}

TEST(CheckerCli, EverySingleBitFlipOfTheIntendedGridIsWrong) {
  static constexpr char digits[] = "0123456789abcdef";
  // Cell k is bit k % 4 of digit k / 4, least significant first, as the decoder reads it. For
  // example, cell 6 flips bit 2 of digit 1.
  for (int cell = 0; cell < 400; ++cell) {
    std::string flipped = intended;
    const int position = cell / 4;
    // This conversion assumes lower-case hex, which the intended grid must be in order to decode
    // at all.
    const int value =
        (flipped[position] <= '9') ? flipped[position] - '0' : flipped[position] - 'a' + 10;
    flipped[position] = digits[value ^ (1 << (cell % 4))];
    const process_result result = run_process(CHECKER_PATH, flipped);
    // ASSERT leaves the test at the first flip that gets through, so a failure reports one cell
    // rather than many.
    ASSERT_EQ(result.exit_status, 0) << "cell " << cell;
    ASSERT_EQ(result.standard_output, wrong_output) << "cell " << cell;
    ASSERT_EQ(result.standard_error, "") << "cell " << cell;
  }
}

}  // namespace
