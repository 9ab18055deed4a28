// transform.h: quarter turns and flips of grids, and the eight orientations of the pattern.
#pragma once

#include "grid/level.h"

// The pattern of the coming search, made by the pattern readers and owned by the process.
extern Level* currentPattern;
// The eight orientations of the pattern, in the order the matcher tries them; null entries
// before the first pattern.
extern Level* patternVariants[8];

// Returns `level` turned a quarter turn counter-clockwise; `level` is released.
Level* rotate_level(Level* level);
// Returns `level` with its rows in reverse order; `level` is released.
Level* flip_level_vertically(Level* level);
// Replaces the eight entries of patternVariants with fresh orientations of `pattern`, which is
// not changed.
void make_pattern_variants(const Level* pattern);
