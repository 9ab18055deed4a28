// compiled_pattern_test.cpp: the pattern's cell counts, its eight orientations and the matching
// thresholds derived from the options.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "grid/orientation.h"
#include "match/compiled_pattern.h"
#include "pattern/line_source.h"
#include "pattern/xsb_reader.h"
#include "testing/test_support.h"

// Builds patterns in memory or from XSB text, runs the pattern functions on them and compares the
// cells, counts and thresholds left in CompiledPattern. Data flows one way: a grid is copied or
// read, its tiles and spaces are counted, the eight variants are built from currentPattern, and
// derive_match_counts turns the two totals and the options into the numbers a match is judged by.
// The steps share the pattern object, so a total must be set before the thresholds are derived,
// and currentPattern before the variants are made. Several tests preload fields with wrong values
// to show that a step overwrites them.
TEST(CompiledPatternTest, PatternCopyDropsTheRingInModeZeroAndCountsOnlyWhatItCopies) {
    CompiledPattern pattern;
    const char ring[] =
        "#$#"
        "#.#"
        "###";
    // Had the copy added to the old totals, the results would be 100 and 99 instead of 1 and 0.
    pattern.totalNumOfTiles = 99;
    pattern.totalNumOfSpaces = 99;
    // The numbers are rows, columns, stride and mode. Mode 0 strips one cell from each side, so 3
    // x 3 shrinks to the 1 x 1 centre, and the eight ring cells must not enter the counts.
    const LevelPtr centre = allocate_and_copy_pattern(pattern, ring, 3, 3, 3, 0);
    EXPECT_EQ(level_rows(centre.get()), Rows{"."});
    EXPECT_EQ(pattern.totalNumOfTiles, 1);
    EXPECT_EQ(pattern.totalNumOfSpaces, 0);

    // Mode 1 on a strided buffer: the 2 x 2 rectangle, whatever lies beyond it.
    const char buffer[] =
        "#$??"
        " .??";
    pattern.totalNumOfTiles = -5;
    pattern.totalNumOfSpaces = 42;
    const LevelPtr whole = allocate_and_copy_pattern(pattern, buffer, 2, 2, 4, 1);
    EXPECT_EQ(level_rows(whole.get()), (Rows{"#$", " ."}));
    EXPECT_EQ(pattern.totalNumOfTiles, 3);
    EXPECT_EQ(pattern.totalNumOfSpaces, 1);
}

TEST(CompiledPatternTest, CountPatternCellsRecountsFromZero) {
    CompiledPattern pattern;
    // The letter A counts as a tile like the wall, box and goal below it, which gives 4 tiles and
    // 2 spaces.
    const LevelPtr grid(level_from_rows({"A  ", "#$."}));
    pattern.totalNumOfTiles = 1000;
    pattern.totalNumOfSpaces = 1000;
    count_pattern_cells(pattern, grid.get());
    EXPECT_EQ(pattern.totalNumOfTiles, 4);
    EXPECT_EQ(pattern.totalNumOfSpaces, 2);
}

TEST(CompiledPatternTest, EightOrientationsInMatcherOrder) {
    CompiledPattern pattern;
    // A 3 x 2 grid of six different letters makes the eight results distinct, so two swapped
    // variants cannot pass unnoticed. Variant 1, for example, is the quarter turn to the left: the
    // right column b, d, f becomes the top row.
    pattern.currentPattern.reset(level_from_rows({"ab", "cd", "ef"}));
    make_pattern_variants(pattern);
    const Rows expected[8] = {
        {"ab", "cd", "ef"}, {"bdf", "ace"},     {"fe", "dc", "ba"}, {"eca", "fdb"},
        {"fdb", "eca"},     {"ba", "dc", "fe"}, {"ace", "bdf"},     {"ef", "cd", "ab"},
    };
    for (int k = 0; k < 8; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(level_rows(pattern.patternVariants[k].get()), expected[k]);
        // Variant 0 has the same contents as the pattern but must own a separate buffer, or the
        // reset further down would leave it dangling.
        EXPECT_NE(pattern.patternVariants[k]->cells, pattern.currentPattern->cells);
    }
    // The entries are the pattern's own: releasing the grid leaves them intact, and the next
    // grid replaces all eight.
    pattern.currentPattern.reset();
    // Variant 7, the grid upside down, is read after its source has been freed.
    EXPECT_EQ(level_rows(pattern.patternVariants[7].get()), expected[7]);
    pattern.currentPattern.reset(level_from_rows({"abc"}));
    make_pattern_variants(pattern);
    for (int k = 0; k < 8; k++) {
        // The identity, the half turn and the two plain mirror images keep 1 x 3. The other four
        // exchange the sides and give 3 x 1.
        const bool upright = k == 0 || k == 2 || k == 5 || k == 7;
        EXPECT_EQ(pattern.patternVariants[k]->rows, upright ? 1 : 3) << k;
        EXPECT_EQ(pattern.patternVariants[k]->cols, upright ? 3 : 1) << k;
    }
    EXPECT_EQ(level_rows(pattern.currentPattern.get()), Rows{"abc"});
}

// Variant k is orientation k of the orientation table, cell for cell, for patterns of several
// shapes: the number the matcher reports names the right turn or mirror image.
TEST(CompiledPatternTest, VariantsFollowTheOrientationTable) {
    // The letters within a shape differ, so one misplaced cell is enough to fail. Single rows,
    // single columns and the 3 x 4 rectangle expose exchanged sides, which a square would hide.
    const Rows shapes[] = {{"a"}, {"abc"}, {"a", "b"}, {"ab", "cd"}, {"abcd", "efgh", "ijkl"}};
    for (const Rows& shape : shapes) {
        CompiledPattern pattern;
        pattern.currentPattern.reset(level_from_rows(shape));
        make_pattern_variants(pattern);
        const int32_t rows = static_cast<int32_t>(shape.size());
        const int32_t cols = static_cast<int32_t>(shape[0].size());
        for (int k = 0; k < orientationCount; k++) {
            SCOPED_TRACE(shape[0] + " variant " + std::to_string(k));
            const Level* variant = pattern.patternVariants[k].get();
            const bool swaps = orientations[k].swapsSides;
            // The sizes are asserted, not just expected, because the loop below indexes cells by
            // them and a wrong size could lead it outside the buffer.
            ASSERT_EQ(variant->rows, swaps ? cols : rows);
            ASSERT_EQ(variant->cols, swaps ? rows : cols);
            for (int32_t r = 0; r < rows; r++) {
                for (int32_t c = 0; c < cols; c++) {
                    // oriented_cell maps a cell of the upright pattern to its place in variant k.
                    // The cells are stored row by row, hence the index row * cols + col.
                    const GridCell to = oriented_cell(k, rows, cols, {r, c});
                    EXPECT_EQ(variant->cells[to.row * variant->cols + to.col], shape[r][c]);
                }
            }
        }
    }
}

TEST(CompiledPatternTest, DeriveMatchCountsFromTilesSpacesAndPercentage) {
    struct Case {
        const char* name;
        int32_t ignoreSpace;
        int32_t percentage;
        int64_t tiles;
        int64_t spaces;
        int64_t expectedCounted;
        double expectedRequired;
        double expectedAllowed;
    };
    // The counted cells are the tiles, plus the spaces when these are not ignored. The required
    // number is percentage / 100 of them and the allowed mismatches are the rest: 3 tiles and 1
    // space at 75 give 4 counted, 3.0 required and 1.0 allowed. Results stay fractional, as in 2.5
    // of 5, and the percentage is not clamped: 150 of 4 cells requires 6.0 and allows -2.0.
    const Case cases[] = {
        {"all cells at 100", 1, 100, 4, 2, 4, 4.0, 0.0},
        {"spaces counted when not ignored", 0, 100, 4, 2, 6, 6.0, 0.0},
        {"half of five", 1, 50, 5, 0, 5, 2.5, 2.5},
        {"three quarters with a space", 0, 75, 3, 1, 4, 3.0, 1.0},
        {"spaces only, ignored", 1, 100, 0, 3, 0, 0.0, 0.0},
        {"percentage above 100 used as read", 1, 150, 4, 0, 4, 6.0, -2.0},
        {"percentage 0 used as read", 1, 0, 4, 0, 4, 0.0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchOptions options = default_search_options();
        options.IgnoreSpace = c.ignoreSpace;
        options.MatchPercentage = c.percentage;
        CompiledPattern pattern;
        pattern.totalNumOfTiles = c.tiles;
        pattern.totalNumOfSpaces = c.spaces;
        derive_match_counts(pattern, options);
        EXPECT_EQ(pattern.countedCells, c.expectedCounted);
        // Deriving reads the totals without changing them, so it can be repeated with other
        // options.
        EXPECT_EQ(pattern.totalNumOfTiles, c.tiles);
        EXPECT_EQ(pattern.totalNumOfSpaces, c.spaces);
        EXPECT_DOUBLE_EQ(pattern.numOfTilesMatchingPercentage, c.expectedRequired);
        EXPECT_DOUBLE_EQ(pattern.numOfMismatchAllowed, c.expectedAllowed);
    }
}

// The percentage is divided by 100 before it is multiplied: 14 / 100.0 * 50 is a little more
// than 7, so 7 matched cells out of 50 are not enough at 14 per cent.
TEST(CompiledPatternTest, DeriveMatchCountsDividesBeforeMultiplying) {
    SearchOptions options = default_search_options();
    options.MatchPercentage = 14;
    CompiledPattern pattern;
    pattern.totalNumOfTiles = 50;
    pattern.totalNumOfSpaces = 0;
    derive_match_counts(pattern, options);
    EXPECT_GT(pattern.numOfTilesMatchingPercentage, 7.0);
    // Exact equality is meant here: EXPECT_DOUBLE_EQ tolerates a few units in the last place and
    // would also accept the plain 7.0 that multiplying first gives.
    EXPECT_EQ(pattern.numOfTilesMatchingPercentage, 14 / 100.0 * 50);
}

TEST(CompiledPatternTest, DeriveMatchCountsFromAReadPattern) {
    // Four non-space cells and two space cells ("-" is floor).
    for (const int32_t ignoreSpace : {0, 1}) {
        SCOPED_TRACE(ignoreSpace);
        SearchOptions options = default_search_options();
        CompiledPattern pattern;
        std::string paneText;
        ASSERT_EQ(read_xsb_pattern(make_line_source("#$-\n.-@"), options, pattern, paneText),
                  xsbPatternReady);
        // The option changes after the pattern is read, so both rounds read alike and differ just
        // in the derivation: 4 cells counted without the spaces, 6 with them.
        options.IgnoreSpace = ignoreSpace;
        derive_match_counts(pattern, options);
        EXPECT_EQ(pattern.countedCells, ignoreSpace ? 4 : 6);
        EXPECT_EQ(pattern.totalNumOfTiles, 4);
        EXPECT_EQ(pattern.totalNumOfSpaces, 2);
    }
}

TEST(CompiledPatternTest, DeriveMatchCountsTakesTheMatchingRulesFromTheOptions) {
    SearchOptions options = default_search_options();
    CompiledPattern pattern = pattern_from_rows({"#$"}, options);
    EXPECT_TRUE(pattern.ignoreSpace);
    EXPECT_FALSE(pattern.threshold);
    EXPECT_FALSE(pattern.debug);
    options.IgnoreSpace = 0;
    options.Threshold = 1;
    options.Debug = 1;
    // The flags are fields of the pattern, filled from the integer options, so a changed option
    // has to be carried over by deriving again.
    derive_match_counts(pattern, options);
    EXPECT_FALSE(pattern.ignoreSpace);
    EXPECT_TRUE(pattern.threshold);
    EXPECT_TRUE(pattern.debug);
}
