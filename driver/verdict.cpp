/*
 * Prints "Wrong!" unless accepted_chains equals CHAIN_COUNT. Otherwise it prints "Correct!" and a
 * flag line: the SHA-256 digest of the candidate up to its NUL, as 64 lower-case hex digits
 * between a fixed prefix and a closing brace.
 */
#include "driver/verdict.h"

#include <openssl/sha.h>

#include <cstdio>
#include <cstring>

#include "driver/run_state.h"

void print_verdict(const char* candidate) {
  if (accepted_chains != CHAIN_COUNT) {
    std::puts("Wrong!");
    return;
  }
  std::puts("Correct!");

  unsigned char digest[SHA256_DIGEST_LENGTH] = {};
  SHA256_CTX context;
  // The one-shot SHA-256 calls are deprecated in OpenSSL 3 but still part of its API.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  SHA256_Init(&context);
  SHA256_Update(&context, candidate, std::strlen(candidate));
  SHA256_Final(digest, &context);
#pragma GCC diagnostic pop

  std::printf("The flag is: qelto{");
  for (const unsigned char byte : digest) {
    std::printf("%02x", static_cast<unsigned int>(byte));
  }
  std::puts("}");
}
