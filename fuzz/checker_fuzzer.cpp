// Feeds arbitrary bytes through what a run of the checker does with its standard input:
// the "%100s" read into a zeroed buffer, validation and decoding, the sweep and the
// verdict, from the run state that start-up leaves. Sanitizer reports, and the checks
// below, end the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/candidate.h"
#include "driver/run_state.h"
#include "driver/sweep.h"
#include "driver/verdict.h"
#include "tests/run_state_snapshot.h"

// Ends the run, as a crash that libFuzzer reports with its input.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace {

// The run state as start-up left it, taken once before the first input.
run_state_snapshot start_up;

// The read main makes, on a stream over the input bytes. fmemopen may refuse a size of
// 0, so empty input is taken here: like any end of input it leaves the buffer empty.
void read_candidate(const std::uint8_t* data, std::size_t size,
                    char (&candidate)[CANDIDATE_BUFFER_SIZE]) {
  if (size == 0) {
    return;
  }
  // A stream opened for reading only never writes to its buffer.
  std::FILE* input = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
  FUZZ_CHECK(input != nullptr);
  std::setvbuf(input, nullptr, _IONBF, 0);
  [[maybe_unused]] const int words_read = std::fscanf(input, "%100s", candidate);
  std::fclose(input);
}

bool is_lower_hex_digit(char character) {
  return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  start_up = capture_run_state();
  // The verdicts are not wanted on the terminal; the calls that write them still run.
  FUZZ_CHECK(std::freopen("/dev/null", "w", stdout) != nullptr);
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  restore_run_state(start_up);

  char candidate[CANDIDATE_BUFFER_SIZE] = {};
  read_candidate(data, size, candidate);
  // The read never fills more than 100 characters and the terminating NUL.
  FUZZ_CHECK(std::strlen(candidate) <= static_cast<std::size_t>(CANDIDATE_LENGTH));

  if (!decode_candidate(candidate)) {
    return 0;
  }
  FUZZ_CHECK(std::strlen(candidate) == static_cast<std::size_t>(CANDIDATE_LENGTH));
  for (int position = 0; position < CANDIDATE_LENGTH; ++position) {
    FUZZ_CHECK(is_lower_hex_digit(candidate[position]));
  }
  for (int cell = 0; cell < CELL_COUNT; ++cell) {
    FUZZ_CHECK(row_bits[cell] <= 1 && row_bits[cell] == col_bits[cell]);
  }

  const int calls = run_sweep();
  FUZZ_CHECK(calls >= CHAIN_COUNT && calls <= STAGE_COUNT);
  FUZZ_CHECK(accepted_chains >= 0 && accepted_chains <= CHAIN_COUNT);
  FUZZ_CHECK(accepted_chains < CHAIN_COUNT || calls == STAGE_COUNT);
  FUZZ_CHECK(all_token_slots_empty());

  print_verdict(candidate);
  return 0;
}
