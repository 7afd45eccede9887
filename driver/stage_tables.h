// Entry j of each table is the stage of cell j on that side; both are constant and
// complete before main.
#pragma once

#include "driver/run_state.h"
#include "stages/stage.h"

extern stage_fn* const row_stage_table[CELL_COUNT];
extern stage_fn* const col_stage_table[CELL_COUNT];
