// compiled_pattern.cpp: counts the pattern's cells, makes its eight orientations and derives the
// matching thresholds.
#include "match/compiled_pattern.h"

#include "grid/orientation.h"
#include "match/fast_matcher.h"

namespace {

// Both counting loops go through this test, so the two totals sum to the grid's rows times cols.
// Any character but a plain space counts as a tile.
void count_cell(CompiledPattern& pattern, char c) {
    if (c == ' ') {
        pattern.totalNumOfSpaces++;
    } else {
        pattern.totalNumOfTiles++;
    }
}

}  // namespace

LevelPtr allocate_and_copy_pattern(CompiledPattern& pattern, const char* buffer, int32_t rows,
                                   int32_t cols, int32_t stride, int mode) {
    // Mode 0 shifts reads by one cell and shrinks each side by two: a 5 x 6 rectangle gives a 3 x
    // 4 grid whose cell (0, 0) is buffer[stride + 1].
    const int32_t offset = mode == 0 ? 1 : 0;
    LevelPtr grid(allocate_level(rows - 2 * offset, cols - 2 * offset));
    pattern.totalNumOfTiles = 0;
    pattern.totalNumOfSpaces = 0;
    for (int32_t i = 0; i < grid->rows; i++) {
        for (int32_t j = 0; j < grid->cols; j++) {
            const char c = buffer[static_cast<std::size_t>(i + offset) * stride + j + offset];
            grid->cells[static_cast<std::size_t>(i) * grid->cols + j] = c;
            count_cell(pattern, c);
        }
    }
    return grid;
}

void count_pattern_cells(CompiledPattern& pattern, const Level* grid) {
    pattern.totalNumOfTiles = 0;
    pattern.totalNumOfSpaces = 0;
    const std::size_t size = static_cast<std::size_t>(grid->rows) * grid->cols;
    for (std::size_t i = 0; i < size; i++) {
        count_cell(pattern, grid->cells[i]);
    }
}

void make_pattern_variants(CompiledPattern& pattern) {
    for (int k = 0; k < orientationCount; k++) {
        // The slot takes ownership of the new grid and releases any earlier one.
        pattern.patternVariants[k].reset(oriented_level(pattern.currentPattern.get(), k));
    }
}

void derive_match_counts(CompiledPattern& pattern, const SearchOptions& options) {
    pattern.ignoreSpace = options.IgnoreSpace != 0;
    pattern.threshold = options.Threshold != 0;
    pattern.debug = options.Debug != 0;
    pattern.countedCells = pattern.totalNumOfTiles;
    if (!pattern.ignoreSpace) {
        pattern.countedCells += pattern.totalNumOfSpaces;
    }
    // Both thresholds stay fractional: 20 tiles and 5 compared spaces at 90 percent give 22.5
    // matches required and 2.5 mismatches allowed, which the fast matcher turns into a limit of 2.
    pattern.numOfTilesMatchingPercentage = (static_cast<double>(options.MatchPercentage) / 100.0) *
                                           static_cast<double>(pattern.countedCells);
    pattern.numOfMismatchAllowed =
        static_cast<double>(pattern.countedCells) - pattern.numOfTilesMatchingPercentage;
    // Must come last: it reads ignoreSpace, threshold and both limits set above, and the
    // orientations from make_pattern_variants.
    prepare_fast_pattern(pattern);
}
