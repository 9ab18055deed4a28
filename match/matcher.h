// matcher.h: decides whether a pattern orientation occurs in a level.
#pragma once

#include <cstdint>

#include "grid/level.h"

// Matching cells of the placement tried last; after a yes, those of the accepted placement.
extern int64_t matchedCount;

// 1 if any of the eight pattern variants occurs in `level`.
int match_level(const Level* level);
// 1 at the first placement of `pattern` over `level` that matches.
int match_all_positions(const Level* pattern, const Level* level);
// Compares the window of windowRows x windowCols cells at (wideRow, wideCol) of `wide` and
// (narrowRow, narrowCol) of `narrow`; `pattern` is one of the two grids.
int patternMatchLevel(const Level* pattern, const Level* wide, int32_t wideRow, int32_t wideCol,
                      const Level* narrow, int32_t narrowRow, int32_t narrowCol,
                      int32_t windowRows, int32_t windowCols);
// 1 when the level character satisfies the pattern character.
int match_tile(char patternChar, char levelChar);
