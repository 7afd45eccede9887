// The sweep loop, the only caller of stages.
#pragma once

#include "driver/run_state.h"
#include "stages/stage.h"

// Fires every non-empty slot in cell order, the column slot before the row slot, through
// the two stage tables, and returns the number of calls made. Passes repeat until
// STAGE_COUNT calls are counted, or until a pass makes no call at all: that happens only
// when a stage that is not a sink yielded 0, and every later pass would find the same
// empty slots, so the sweep ends there instead of looping for ever.
int run_sweep();

// The same loop over any pair of tables, so that tests can watch the calls.
int run_sweep_with(stage_fn* const (&row_table)[CELL_COUNT],
                   stage_fn* const (&col_table)[CELL_COUNT]);
