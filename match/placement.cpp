// placement.cpp: names the orientation of an accepted placement, and marks the cells of a level
// under it.
#include "match/placement.h"

#include "grid/orientation.h"

namespace {

// The orientation of the accepted placement, or null when `match` names none.
const Level* matched_variant(const CompiledPattern& pattern, const MatchResult& match) {
    // The range test guards the index. A slot inside the range can itself be null, so callers need
    // only the one null check for both cases.
    return match.variant >= 0 && match.variant < 8 ? pattern.patternVariants[match.variant].get()
                                                   : nullptr;
}

}  // namespace

const char* orientation_name(int variant) {
    return variant >= 0 && variant < orientationCount ? orientations[variant].name : "unknown";
}

CellMarks mark_placement(const CompiledPattern& pattern, const Level* level,
                         const MatchResult& match) {
    CellMarks result;
    result.rows = level->rows;
    result.cols = level->cols;
    // Every cell starts as outside, so the early return below still hands back a grid of the
    // level's full size, and the loops need to write only the window.
    result.marks.assign(static_cast<std::size_t>(level->rows) * level->cols, cellOutside);
    const Level* variant = matched_variant(pattern, match);
    if (variant == nullptr) {
        return result;
    }
    for (int32_t r = 0; r < match.rows; r++) {
        // The window can start at different rows in the two grids. With a pattern of 5 rows on a
        // level of 3, a match with levelRow 0, patternRow 2 and rows 3 pairs level row 1 with
        // pattern row 3.
        const int32_t levelRow = match.levelRow + r;
        const int32_t patternRow = match.patternRow + r;
        if (levelRow < 0 || levelRow >= level->rows || patternRow < 0 ||
            patternRow >= variant->rows) {
            continue;
        }
        for (int32_t c = 0; c < match.cols; c++) {
            const int32_t levelCol = match.levelCol + c;
            const int32_t patternCol = match.patternCol + c;
            if (levelCol < 0 || levelCol >= level->cols || patternCol < 0 ||
                patternCol >= variant->cols) {
                continue;
            }
            const char p = variant->cells[patternRow * variant->cols + patternCol];
            const char l = level->cells[levelRow * level->cols + levelCol];
            CellMark& mark =
                result.marks[static_cast<std::size_t>(levelRow) * level->cols + levelCol];
            // This test must come before match_tile, as in the matcher: a pattern space over a
            // level space is equal, and would otherwise be marked as matched.
            if (pattern.ignoreSpace && p == ' ') {
                mark = cellIgnored;
            } else {
                mark = match_tile(p, l) ? cellMatched : cellMismatched;
            }
        }
    }
    return result;
}

bool placement_is_partial(const CompiledPattern& pattern, const MatchResult& match) {
    const Level* variant = matched_variant(pattern, match);
    // A compared window has the smaller row count and the smaller column count of the two grids,
    // so a 5 x 4 orientation on a 3 x 9 level gives 3 x 4, which is partial.
    return variant != nullptr && (match.rows < variant->rows || match.cols < variant->cols);
}
