// match_result.h: where a pattern orientation was laid on a level, and how many of its cells
// matched there: what the matcher answers and what the reports of a match tell.
#pragma once

#include <cstdint>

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
