// The verdict: "Wrong!", or "Correct!" and the flag line built from the SHA-256 digest
// of the candidate.
#pragma once

// Writes the verdict that accepted_chains gives to standard output.
void print_verdict(const char* candidate);
