// solution_check.h: replays a move string on a level under the ordinary rules.
#pragma once

#include "grid/level.h"

// True when `moves` is legal on `level` from first to last and leaves no box off a goal.
// `level` is not changed.
bool is_lurd_solution(const Level* level, const char* moves);
