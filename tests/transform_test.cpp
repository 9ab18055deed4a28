// transform_test.cpp: quarter turns, flips and the eight pattern orientations.
#include <gtest/gtest.h>

#include "grid/transform.h"
#include "test_support.h"

using Rows = std::vector<std::string>;

TEST(Transform, TurnsCounterClockwiseAndFlipsUpsideDown) {
    Level* turned = rotate_level(level_from_rows({"ab", "cd", "ef"}));
    EXPECT_EQ(level_rows(turned), (Rows{"bdf", "ace"}));
    Level* flipped = flip_level_vertically(level_from_rows({"ab", "cd", "ef"}));
    EXPECT_EQ(level_rows(flipped), (Rows{"ef", "cd", "ab"}));

    for (int k = 0; k < 3; k++) {
        turned = rotate_level(turned);
    }
    EXPECT_EQ(level_rows(turned), (Rows{"ab", "cd", "ef"}));
    flipped = flip_level_vertically(flip_level_vertically(flipped));
    EXPECT_EQ(level_rows(flipped), (Rows{"ef", "cd", "ab"}));
    free_level(turned);
    free_level(flipped);
}

TEST(Transform, EightOrientationsInMatcherOrder) {
    reset_core_state();
    Level* pattern = level_from_rows({"ab", "cd", "ef"});
    make_pattern_variants(pattern);
    const Rows expected[8] = {
        {"ab", "cd", "ef"}, {"bdf", "ace"},      {"fe", "dc", "ba"}, {"eca", "fdb"},
        {"fdb", "eca"},     {"ba", "dc", "fe"}, {"ace", "bdf"},     {"ef", "cd", "ab"},
    };
    for (int k = 0; k < 8; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(level_rows(patternVariants[k]), expected[k]);
        EXPECT_NE(patternVariants[k]->cells, pattern->cells);
    }
    // The entries are the table's own: releasing the pattern leaves them intact, and the next
    // pattern replaces all eight.
    free_level(pattern);
    EXPECT_EQ(level_rows(patternVariants[7]), expected[7]);
    Level* row = level_from_rows({"abc"});
    make_pattern_variants(row);
    for (int k = 0; k < 8; k++) {
        const bool upright = k == 0 || k == 2 || k == 5 || k == 7;
        EXPECT_EQ(patternVariants[k]->rows, upright ? 1 : 3) << k;
        EXPECT_EQ(patternVariants[k]->cols, upright ? 3 : 1) << k;
    }
    EXPECT_EQ(level_rows(row), Rows{"abc"});
    free_level(row);
    reset_core_state();
}
