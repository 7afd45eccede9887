#include <cstdio>

#include "driver/candidate.h"
#include "driver/sweep.h"
#include "driver/verdict.h"

int main() {
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  char candidate[CANDIDATE_BUFFER_SIZE] = {};
  // The result is not needed: a failed read leaves the buffer empty, and the length
  // test rejects it.
  [[maybe_unused]] const int words_read = std::scanf("%100s", candidate);

  if (!decode_candidate(candidate)) {
    return 1;
  }
  run_sweep();
  print_verdict(candidate);
  return 0;
}
