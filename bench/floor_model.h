// The floor of a stage: within a stage every power waits for the one before, so a stage
// of degree d takes at least d - 1 dependent multiply-and-reduce steps. The model makes
// exactly those steps, with the same field_reduce, and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "stages/stage_evaluation.h"

namespace floor_model {

inline constexpr int MIN_DEGREE = 33;
inline constexpr int MAX_DEGREE = 45;

template <std::size_t... K>
[[gnu::always_inline]] inline std::uint64_t dependent_steps(std::uint64_t x,
                                                            std::index_sequence<K...>) {
  std::uint64_t power = x;
  ((power = field_reduce(power * x), static_cast<void>(K)), ...);
  return power;
}

// Out of line, as the generated stages are; x is formed as a stage forms it.
template <int Degree>
[[gnu::noinline]] std::uint64_t stage_floor(std::uint64_t token, std::uint64_t bit) {
  return dependent_steps((token << 1) | bit, std::make_index_sequence<Degree - 1>{});
}

using stage_floor_fn = std::uint64_t(std::uint64_t token, std::uint64_t bit);

// The floor of a stage of any odd degree from MIN_DEGREE to MAX_DEGREE; nullptr for
// other degrees.
inline stage_floor_fn* stage_floor_of_degree(int degree) {
  static constexpr stage_floor_fn* floors[] = {
      stage_floor<33>, stage_floor<35>, stage_floor<37>, stage_floor<39>,
      stage_floor<41>, stage_floor<43>, stage_floor<45>,
  };
  if (degree < MIN_DEGREE || degree > MAX_DEGREE || degree % 2 == 0) {
    return nullptr;
  }
  return floors[(degree - MIN_DEGREE) / 2];
}

}  // namespace floor_model
