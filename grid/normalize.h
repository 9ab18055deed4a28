// normalize.h: reduces a grid to the area its player can reach, with the walls around it.
#pragma once

#include "grid/level.h"
#include "grid/reach.h"

// Returns a new Level holding the reachable area of `level`, or nullptr when it has no player.
// `level` is not changed; the caller owns the result and releases it with free_level.
Level* normalize_level(const Level* level);

// Reduces `level` to its reachable area in its own cells, which the result never outgrows;
// false, with `level` unchanged, when it has no player. The fill works in `scratch`, which the
// caller keeps from one level to the next: then nothing is allocated once it is large enough.
bool normalize_level_in_place(Level* level, ReachScratch& scratch);
// The same with working room of its own, allocated for the call.
bool normalize_level_in_place(Level* level);
