// matcher.h: decides whether an orientation of the pattern occurs in a level, and where.
#pragma once

#include <cstdint>

#include "grid/level.h"
#include "match/compiled_pattern.h"

// The placement the matcher compared last; after a yes, the accepted one.
struct MatchResult {
    // Cells of the pattern that matched (matchedCount).
    int64_t matchedCount = 0;
    // The orientation, an index into patternVariants.
    int variant = -1;
    // The window of the level that was compared: its top row, left column and size, 0-based in
    // the level as given to match_level (the search gives the normalized level when Normalize
    // is on). The window is the overlap of the two grids: as large as the orientation, unless
    // the pattern is larger than the level in a direction; then it spans the level in that
    // direction, the pattern's cells beyond the level are not compared (they count as not
    // matched), and `patternRow` / `patternCol` say where the window starts in the orientation.
    // Otherwise they are 0.
    int32_t levelRow = 0;
    int32_t levelCol = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    int32_t patternRow = 0;
    int32_t patternCol = 0;
    // Set when the match was cut short by a stop request: the answer is no, but says nothing
    // about the level.
    bool stopped = false;
};

// True when any of the eight orientations of `pattern` occurs in `level`: the first placement
// of the first orientation, in table order, that reaches the pattern's threshold. `result` is
// written when a placement was compared; a level with fewer cells than the threshold is
// rejected without any comparison. A stop request (CompiledPattern::stop) is looked at before
// every placement; when it is found the answer is false with `result->stopped` set.
bool match_level(const CompiledPattern& pattern, const Level* level, MatchResult* result);
// One orientation, `variant`, at every placement in match_level's order; true at the first that
// matches. `result` is written as match_level writes it.
bool match_variant(const CompiledPattern& pattern, int variant, const Level* level,
                   MatchResult* result);
// The placement of orientation `variant` that lies wholly inside the level with its top-left
// cell on (levelRow, levelCol), compared as match_level compares it; `result` is written.
bool match_placement(const CompiledPattern& pattern, int variant, const Level* level,
                     int32_t levelRow, int32_t levelCol, MatchResult* result);
// True when the level character satisfies the pattern character (a wildcard letter, or the
// same character).
bool match_tile(char patternChar, char levelChar);
