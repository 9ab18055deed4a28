// normalize.h: reduces a grid to the area its pusher can reach, with the walls around it.
#pragma once

#include "grid/level.h"

// Returns a new Level holding the reachable area of `level`, or nullptr when it has no pusher.
// `level` is not changed; the caller owns the result and releases it with free_level.
Level* normalize_level(const Level* level);
