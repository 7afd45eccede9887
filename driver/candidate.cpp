#include "driver/candidate.h"

#include <cstdint>
#include <cstring>

#include "driver/run_state.h"

bool decode_candidate(const char* candidate) {
  if (std::strlen(candidate) != static_cast<std::size_t>(CANDIDATE_LENGTH)) {
    return false;
  }
  for (int position = 0; position < CANDIDATE_LENGTH; ++position) {
    const auto character = static_cast<unsigned char>(candidate[position]);
    std::uint64_t value;
    // Unsigned 8-bit differences: a byte below the range wraps to a large value, so one
    // comparison covers both ends, and no byte of 128 or more can pass.
    if (static_cast<std::uint8_t>(character - '0') <= 9) {
      value = static_cast<std::uint8_t>(character - '0');
    } else if (static_cast<std::uint8_t>(character - 'a') <= 5) {
      value = static_cast<std::uint8_t>(character - 'a') + 10;
    } else {
      return false;
    }
    for (int i = 0; i < 4; ++i) {
      row_bits[4 * position + i] = (value >> i) & 1;
      col_bits[4 * position + i] = (value >> i) & 1;
    }
  }
  return true;
}
