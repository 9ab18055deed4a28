// matcher.cpp: tries every orientation of the pattern at every placement over a level, cell by
// cell with the wildcard letters, the ignored spaces and the matching percentage.
//
// A placement lays the smaller grid over the larger one. The grids are compared as "wide" (the
// one with more columns, the level on a tie) and "narrow": the narrow grid slides over every
// column offset of the wide one. When the wide grid also has at least as many rows, the narrow
// grid slides over its row offsets as well and the window is the whole narrow grid; otherwise
// the wide grid's rows slide over the narrow grid's. A pattern larger than the level is thus
// compared on the overlap only, and matches only when the overlapping cells alone reach the
// threshold.
#include "match/matcher.h"

#include <cstdio>
#include <cstring>

namespace {

// The grids of one placement, and where the compared window starts in each.
struct Placement {
    const Level* wide;
    int32_t wideRow;
    int32_t wideCol;
    const Level* narrow;
    int32_t narrowRow;
    int32_t narrowCol;
    int32_t windowRows;
    int32_t windowCols;
};

// Compares one window; writes the matched cells to `matched`.
bool patternMatchLevel(const CompiledPattern& compiled, const Level* pattern, const Placement& at,
                       int64_t* matchedOut) {
    const double required = compiled.numOfTilesMatchingPercentage;
    const double allowed = compiled.numOfMismatchAllowed;
    const bool patternIsWide = pattern == at.wide;

    int64_t matched = 0;
    int32_t mismatchCount = 0;
    for (int32_t r = 0; r < at.windowRows; r++) {
        const char* wideRowCells = at.wide->cells + (at.wideRow + r) * at.wide->cols + at.wideCol;
        const char* narrowRowCells =
            at.narrow->cells + (at.narrowRow + r) * at.narrow->cols + at.narrowCol;
        const char* patternCells = patternIsWide ? wideRowCells : narrowRowCells;
        const char* levelCells = patternIsWide ? narrowRowCells : wideRowCells;
        for (int32_t c = 0; c < at.windowCols; c++) {
            const char p = patternCells[c];
            if (compiled.ignoreSpace && p == ' ') {
                continue;
            }
            if (match_tile(p, levelCells[c])) {
                matched++;
                if (compiled.threshold && static_cast<double>(matched) >= required) {
                    *matchedOut = matched;
                    return true;
                }
            } else {
                mismatchCount++;
                if (static_cast<double>(mismatchCount) > allowed) {
                    *matchedOut = matched;
                    return false;
                }
            }
        }
    }
    *matchedOut = matched;
    if (static_cast<double>(matched) >= required) {
        return true;
    }
    if (compiled.debug) {
        std::fputs("patternMatchLevel(): we should not get here. \n", stderr);
    }
    return false;
}

// Compares one placement and records it in `result`; false at once when a stop was asked.
bool try_placement(const CompiledPattern& compiled, const Level* pattern, const Level* level,
                   const Placement& at, MatchResult* result) {
    // One placement compares at most a pattern's cells: looking here keeps a stop prompt for
    // every size of level and pattern.
    if (stop_requested(compiled)) {
        result->stopped = true;
        return false;
    }
    const bool levelIsWide = at.wide == level;
    result->levelRow = levelIsWide ? at.wideRow : at.narrowRow;
    result->levelCol = levelIsWide ? at.wideCol : at.narrowCol;
    result->patternRow = levelIsWide ? at.narrowRow : at.wideRow;
    result->patternCol = levelIsWide ? at.narrowCol : at.wideCol;
    result->rows = at.windowRows;
    result->cols = at.windowCols;
    return patternMatchLevel(compiled, pattern, at, &result->matchedCount);
}

// Calls `visit` with every placement of `pattern` on `level` in the matcher's order: the row
// offsets in the outer loop, the column offsets in the inner one, each applied to the larger
// grid. Ends early, returning true, when `visit` does.
template <typename Visit>
bool visit_placements(const Level* pattern, const Level* level, const Visit& visit) {
    const bool levelIsWide = level->cols >= pattern->cols;
    const Level* wide = levelIsWide ? level : pattern;
    const Level* narrow = levelIsWide ? pattern : level;
    if (wide->rows >= narrow->rows) {
        for (int32_t i = 0; i <= wide->rows - narrow->rows; i++) {
            for (int32_t j = 0; j <= wide->cols - narrow->cols; j++) {
                if (visit(Placement{wide, i, j, narrow, 0, 0, narrow->rows, narrow->cols})) {
                    return true;
                }
            }
        }
    } else {
        for (int32_t i = 0; i <= narrow->rows - wide->rows; i++) {
            for (int32_t j = 0; j <= wide->cols - narrow->cols; j++) {
                if (visit(Placement{wide, 0, j, narrow, i, 0, wide->rows, narrow->cols})) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool match_all_positions(const CompiledPattern& compiled, const Level* pattern, const Level* level,
                         MatchResult* result) {
    bool matched = false;
    visit_placements(pattern, level, [&](const Placement& at) {
        matched = try_placement(compiled, pattern, level, at, result);
        return matched || result->stopped;
    });
    return matched;
}

// Whether orientation `variant` of a symmetric pattern is the same grid as an earlier one: its
// placements are those of the earlier one, and are counted once.
bool is_earlier_variant(const CompiledPattern& pattern, int variant) {
    const Level* grid = pattern.patternVariants[variant].get();
    for (int k = 0; k < variant; k++) {
        const Level* earlier = pattern.patternVariants[k].get();
        if (earlier != nullptr && earlier->rows == grid->rows && earlier->cols == grid->cols &&
            std::memcmp(earlier->cells, grid->cells,
                        static_cast<std::size_t>(grid->rows) * grid->cols) == 0) {
            return true;
        }
    }
    return false;
}

// The counted cells of the window of `at` that match: every one, with no early end.
int64_t count_matching_cells(const CompiledPattern& compiled, const Level* pattern,
                             const Placement& at) {
    const bool patternIsWide = pattern == at.wide;
    int64_t matched = 0;
    for (int32_t r = 0; r < at.windowRows; r++) {
        const char* wideRowCells = at.wide->cells + (at.wideRow + r) * at.wide->cols + at.wideCol;
        const char* narrowRowCells =
            at.narrow->cells + (at.narrowRow + r) * at.narrow->cols + at.narrowCol;
        const char* patternCells = patternIsWide ? wideRowCells : narrowRowCells;
        const char* levelCells = patternIsWide ? narrowRowCells : wideRowCells;
        for (int32_t c = 0; c < at.windowCols; c++) {
            const char p = patternCells[c];
            if (!(compiled.ignoreSpace && p == ' ') && match_tile(p, levelCells[c])) {
                matched++;
            }
        }
    }
    return matched;
}

}  // namespace

bool match_tile(char patternChar, char levelChar) {
    if (patternChar == levelChar) {
        return true;
    }
    switch (patternChar) {
        case 'A':
            return levelChar == '#' || levelChar == '$' || levelChar == '.' || levelChar == '*' ||
                   levelChar == '@' || levelChar == '+';
        case 'P':
            return levelChar == '@' || levelChar == '+';
        case 'B':
            return levelChar == '$' || levelChar == '*';
        case 'G':
            return levelChar == '.' || levelChar == '*';
        case 'O':
            return levelChar == '$' || levelChar == '*' || levelChar == '.';
        case 'W':
            return levelChar == '$' || levelChar == '*' || levelChar == '#';
        case 'X':
            return levelChar == '#' || levelChar == '.' || levelChar == '*';
        default:
            return false;
    }
}

bool match_variant(const CompiledPattern& pattern, int variant, const Level* level,
                   MatchResult* result) {
    result->variant = variant;
    return match_all_positions(pattern, pattern.patternVariants[variant].get(), level, result);
}

bool match_placement(const CompiledPattern& pattern, int variant, const Level* level,
                     int32_t levelRow, int32_t levelCol, MatchResult* result) {
    const Level* grid = pattern.patternVariants[variant].get();
    result->variant = variant;
    const Placement at = {level, levelRow, levelCol, grid, 0, 0, grid->rows, grid->cols};
    return try_placement(pattern, grid, level, at, result);
}

bool match_level_best(const CompiledPattern& pattern, const Level* level, MatchResult* best,
                      int64_t* passing) {
    *passing = 0;
    const double area = static_cast<double>(level->rows) * static_cast<double>(level->cols);
    if (area < pattern.numOfTilesMatchingPercentage) {
        return false;
    }
    bool found = false;
    for (int k = 0; k < 8; k++) {
        const Level* grid = pattern.patternVariants[k].get();
        if (grid == nullptr || is_earlier_variant(pattern, k)) {
            continue;
        }
        MatchResult tried;
        tried.variant = k;
        const bool stopped = visit_placements(grid, level, [&](const Placement& at) {
            if (!try_placement(pattern, grid, level, at, &tried)) {
                return tried.stopped;
            }
            ++*passing;
            tried.matchedCount = count_matching_cells(pattern, grid, at);
            if (!found || tried.matchedCount > best->matchedCount) {
                *best = tried;
                found = true;
            }
            return false;
        });
        if (stopped) {
            best->stopped = true;
            return false;
        }
    }
    return found;
}

bool match_level(const CompiledPattern& pattern, const Level* level, MatchResult* result) {
    const double area = static_cast<double>(level->rows) * static_cast<double>(level->cols);
    if (area < pattern.numOfTilesMatchingPercentage) {
        return false;
    }
    for (int k = 0; k < 8; k++) {
        if (pattern.patternVariants[k] != nullptr && match_variant(pattern, k, level, result)) {
            return true;
        }
        if (result->stopped) {
            return false;
        }
    }
    return false;
}
