// The computation every stage makes: its polynomial modulo FIELD_PRIME at
// x = 2 * token + bit, with exact 64-bit arithmetic throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

inline constexpr std::uint64_t FIELD_PRIME = 65537;

// The remainder modulo FIELD_PRIME, exact for every 64-bit value, by folding rather than
// by the compiler's multiply-and-shift division; FIELD_PRIME = 2^16 + 1, so 2^32 = 1 and
// 2^16 = -1 modulo FIELD_PRIME. Without a multiplication a stage, whose running sum needs
// as many reductions as its powers, runs about a third faster; its code is a fifth
// larger (docs/performance.md).
[[gnu::always_inline]] constexpr std::uint64_t field_reduce(std::uint64_t value) {
  // 2^32 = 1: the two halves add, and a carry out of 32 bits adds back in at the bottom,
  // which cannot carry again.
  std::uint32_t halves = 0;
  const bool carry = __builtin_add_overflow(static_cast<std::uint32_t>(value),
                                            static_cast<std::uint32_t>(value >> 32), &halves);
  halves += static_cast<std::uint32_t>(carry);
  // 2^16 = -1: low - high lies in [-65535, 65535], and FIELD_PRIME is added when it is
  // negative (a cmov in the stages).
  const std::uint32_t low = halves & 0xffff;
  const std::uint32_t high = halves >> 16;
  const std::uint32_t difference = low - high;
  return low >= high ? difference : difference + static_cast<std::uint32_t>(FIELD_PRIME);
}

namespace stage_detail {

// Powers and running sum side by side, k = 2 .. d, one fold step per k. The fold is
// expanded at compile time, so an instance with constant coefficients is straight-line
// code; a zero coefficient drops its term and that reduction of the running sum.
template <std::size_t N, std::size_t... K>
[[gnu::always_inline]] constexpr std::uint64_t evaluate_terms(
    std::uint64_t x, const std::uint64_t (&coefficients)[N], std::index_sequence<K...>) {
  std::uint64_t power = x;
  std::uint64_t sum = coefficients[1] * x + coefficients[0];
  ((power = field_reduce(power * x),
    sum = coefficients[K + 2] == 0 ? sum : field_reduce(sum) + coefficients[K + 2] * power),
   ...);
  return field_reduce(sum);
}

}  // namespace stage_detail

// Coefficients c_0 .. c_d in ascending order of power, each below FIELD_PRIME; the token
// below FIELD_PRIME and the bit 0 or 1 keep every intermediate below 2^36. x is not
// reduced before use.
template <std::size_t N>
[[gnu::always_inline]] constexpr std::uint64_t evaluate_stage(
    std::uint64_t token, std::uint64_t bit, const std::uint64_t (&coefficients)[N]) {
  static_assert(N >= 2, "a stage polynomial has degree 1 or more");
  const std::uint64_t x = (token << 1) | bit;
  return stage_detail::evaluate_terms(x, coefficients, std::make_index_sequence<N - 2>{});
}
