// transform.h: quarter turns and flips of grids.
#pragma once

#include "grid/level.h"

// Returns `level` turned a quarter turn counter-clockwise; `level` is released.
Level* rotate_level(Level* level);
// Returns `level` with its rows in reverse order; `level` is released.
Level* flip_level_vertically(Level* level);
