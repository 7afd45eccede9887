// The floor of a checker run: the checker's start-up, read, validation and "Wrong!"
// verdict without the sweep. It links the same libraries the same way as the checker
// (print_verdict keeps the SHA-256 code and libcrypto in the link), so timing it beside
// the checker leaves the cost of the 800 stages and the flag line.
#include <cstdio>

#include "driver/candidate.h"
#include "driver/verdict.h"

int main() {
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  char candidate[CANDIDATE_BUFFER_SIZE] = {};
  [[maybe_unused]] const int words_read = std::scanf("%100s", candidate);

  if (!decode_candidate(candidate)) {
    return 1;
  }
  // No sweep: accepted_chains stays 0, so the verdict is "Wrong!".
  print_verdict(candidate);
  return 0;
}
