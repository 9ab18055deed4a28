// normalize.h: reduces a grid to the area its pusher can reach, with the walls around it.
#pragma once

#include "grid/level.h"

// Returns a new Level holding the reachable area of `level`, or nullptr when it has no pusher.
// `level` is not changed; the caller owns the result and releases it with free_level.
Level* normalize_level(const Level* level);

// Marks with 'F' the cells of `mark` (stride `stride`) inside the box top..bottom,
// left..right that are outer corners of the kept wall outline.
void fill_wall_corners(char* mark, const Level* level, int32_t top, int32_t bottom, int32_t left,
                       int32_t right, int32_t stride);
