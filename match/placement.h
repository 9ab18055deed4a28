// placement.h: what the accepted placement of a match means to a reader: the name of its
// orientation, and how it treated each cell of the level.
#pragma once

#include "grid/cell_marks.h"
#include "grid/level.h"
#include "match/compiled_pattern.h"
#include "match/matcher.h"

// The name of orientation `variant` (an index into patternVariants): "as typed", "turned a
// quarter left", ... ; "unknown" outside 0..7.
const char* orientation_name(int variant);

// Marks every cell of `level` by how the placement `match` of `pattern` treated it: the cells
// of the compared window under counted pattern cells as matched or not matched, under ignored
// pattern cells as ignored, all others as outside. Every counted cell of the window is marked by
// its comparison, also those that threshold search did not reach before it accepted.
CellMarks mark_placement(const CompiledPattern& pattern, const Level* level,
                         const MatchResult& match);

// True when the window of `match` holds only part of its orientation of `pattern`: the pattern
// is larger than the level, and its cells beyond the level were not compared.
bool placement_is_partial(const CompiledPattern& pattern, const MatchResult& match);
