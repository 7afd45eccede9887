// The sweep loop, the only caller of stages.
#pragma once

// Fires every non-empty slot in cell order, the column slot before the row slot, and
// returns the number of calls made. Passes repeat until STAGE_COUNT calls are counted,
// or until a pass makes no call at all: that happens only when a stage that is not a
// sink yielded 0, and every further pass would find the same empty slots.
int run_sweep();
