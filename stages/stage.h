// What every stage shares: its type, the run state it writes, its evaluation and the
// sink rule.
#pragma once

#include <cstdint>

#include "driver/run_state.h"
#include "stages/stage_evaluation.h"

// A stage takes its chain's token (non-zero, below FIELD_PRIME) and its cell's bit.
// A stage that is not a sink stores its result in the next slot of its chain; a sink
// stores nothing and may count its chain as accepted.
using stage_fn = void(std::uint64_t token, std::uint64_t bit);

// First accept value, then second: the two values differ, so at most one matches and a
// call adds at most 1. The comparisons are folded into the addition rather than
// branched on, so a sink runs the same straight-line code whatever its result.
[[gnu::always_inline]] inline void apply_sink_rule(std::uint64_t result,
                                                   std::uint64_t first_accept_value,
                                                   std::uint64_t second_accept_value) {
  const bool accepted = (result == first_accept_value) | (result == second_accept_value);
  accepted_chains += static_cast<std::int32_t>(accepted);
}
