// normalize.h: reduces a grid to the area its pusher can reach, with the walls around it.
#pragma once

#include "grid/level.h"

// Returns a new Level holding the reachable area of `level`, or nullptr when it has no pusher.
// `level` is not changed; the caller owns the result and releases it with free_level.
Level* normalize_level(const Level* level);

// Reduces `level` to its reachable area in its own cells, which the result never outgrows;
// false, with `level` unchanged, when it has no pusher. Allocates nothing once the fill's
// working room is large enough.
bool normalize_level_in_place(Level* level);
