// level_compare.cpp: whole-level comparison through the matcher: the pattern counts every cell,
// the matcher decides, and the window of the placement it accepted names the cells that differ.
#include "dupes/level_compare.h"

#include "base/options.h"
#include "grid/orientation.h"
#include "match/matcher.h"

// Turns one level into a matcher pattern and reports where, and how well, it lies on another
// level. A pattern built once by whole_level_pattern can go through either comparison repeatedly,
// each time with its own orientation mask. Both comparisons narrow the pattern's variants for a
// single matcher call, then expand the placement it returns into a percentage and a list of
// differing cells. The pattern is altered during that call, so two threads must not share one.
CompiledPattern whole_level_pattern(const Level* level, int percentage) {
    CompiledPattern pattern;
    pattern.currentPattern.reset(allocate_and_copy_level(level));
    count_pattern_cells(pattern, level);
    make_pattern_variants(pattern);
    SearchOptions options = default_search_options();
    options.IgnoreSpace = 0;
    options.Threshold = 0;
    options.Debug = 0;
    options.MatchPercentage = percentage;
    derive_match_counts(pattern, options);
    return pattern;
}

namespace {

// Runs `match` on `pattern` with only the orientations of `orientationMask`: the variants left
// out are lifted off for the call and put back after it.
template <typename Match>
bool match_with_mask(CompiledPattern& pattern, unsigned orientationMask, const Match& match) {
    // Entries stay null for the orientations kept: a mask of 5 keeps 0 and 2 and lifts off the
    // rest, leaving null in their places during the call.
    LevelPtr liftedOff[orientationCount];
    for (int k = 0; k < orientationCount; k++) {
        if ((orientationMask >> k & 1u) == 0) {
            liftedOff[k] = std::move(pattern.patternVariants[k]);
        }
    }
    const bool found = match();
    for (int k = 0; k < orientationCount; k++) {
        // Putting back only what was lifted off keeps the tried variants from being overwritten
        // with null.
        if (liftedOff[k] != nullptr) {
            pattern.patternVariants[k] = std::move(liftedOff[k]);
        }
    }
    return found;
}

// Describes the placement `match` of `pattern` on `level` in `result`.
void describe_placement(const CompiledPattern& pattern, const Level* level,
                        const MatchResult& match, LevelComparison* result) {
    const Level* grid = pattern.currentPattern.get();
    const Level* turned = pattern.patternVariants[match.variant].get();
    result->matched = match.matchedCount;
    // The divisor is the pattern's counted cells, not the window's area: 45 matched of 50 gives
    // 90.0, even when the window covers just 46 cells and one difference is listed.
    result->percentage =
        static_cast<double>(match.matchedCount) / static_cast<double>(pattern.countedCells) * 100.0;
    result->orientation = match.variant;
    result->differences.clear();
    for (int32_t r = 0; r < match.rows; r++) {
        for (int32_t c = 0; c < match.cols; c++) {
            ComparedCell cell;
            cell.levelRow = match.levelRow + r;
            cell.levelCol = match.levelCol + c;
            cell.levelCell = level->cells[cell.levelRow * level->cols + cell.levelCol];
            const int32_t turnedRow = match.patternRow + r;
            const int32_t turnedCol = match.patternCol + c;
            cell.patternCell = turned->cells[turnedRow * turned->cols + turnedCol];
            if (cell.patternCell == cell.levelCell) {
                continue;
            }
            // The window is addressed in the turned variant, so the cell is traced back using the
            // unturned grid's sizes, which a quarter turn swaps.
            const GridCell source =
                source_cell(match.variant, grid->rows, grid->cols, {turnedRow, turnedCol});
            cell.patternRow = source.row;
            cell.patternCol = source.col;
            result->differences.push_back(cell);
        }
    }
}

}  // namespace

bool compare_levels(CompiledPattern& pattern, const Level* level, unsigned orientationMask,
                    LevelComparison* result) {
    MatchResult match;
    if (!match_with_mask(pattern, orientationMask,
                         [&] { return match_level(pattern, level, &match); })) {
        // The result is left untouched here and may still describe an earlier comparison.
        return false;
    }
    describe_placement(pattern, level, match, result);
    return true;
}

bool compare_levels_best(CompiledPattern& pattern, const Level* level, unsigned orientationMask,
                         LevelComparison* result) {
    MatchResult best;
    int64_t passing = 0;
    if (!match_with_mask(pattern, orientationMask,
                         [&] { return match_level_best(pattern, level, &best, &passing); })) {
        return false;
    }
    describe_placement(pattern, level, best, result);
    return true;
}
