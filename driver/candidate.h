// Validation and decoding of the candidate: exactly CANDIDATE_LENGTH characters from
// "0"-"9" and "a"-"f", four cell bits per digit, least significant bit first.
#pragma once

#include <cstddef>

// The buffer main reads the candidate into; it is zeroed before the read.
inline constexpr std::size_t CANDIDATE_BUFFER_SIZE = 1024;

// Checks the length first, then each character as an unsigned byte, decoding digit k
// into cells 4k to 4k+3 of both bit arrays. False means the candidate is malformed; the
// bits written before the bad character are then never read.
bool decode_candidate(const char* candidate);
