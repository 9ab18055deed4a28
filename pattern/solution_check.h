// solution_check.h: replays a move string on a level under the ordinary rules.
#pragma once

#include "grid/level.h"

// 1 when `moves` is legal on `level` from first to last and leaves no box off a goal; 0
// otherwise. `level` is not changed.
int is_lurd_solution(const Level* level, const char* moves);
