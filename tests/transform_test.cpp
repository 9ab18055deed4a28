// transform_test.cpp: quarter turns and flips.
#include <gtest/gtest.h>

#include "grid/transform.h"
#include "testing/test_support.h"

// Checks a quarter turn and a flip on a grid of 3 rows by 2 columns, so that mixed-up dimensions
// would show. Each result feeds the next call, and only the last level of each chain is freed
// here.
TEST(TransformTest, TurnsCounterClockwiseAndFlipsUpsideDown) {
    Level* turned = rotate_level(level_from_rows({"ab", "cd", "ef"}));
    EXPECT_EQ(level_rows(turned), (Rows{"bdf", "ace"}));
    Level* flipped = flip_level_vertically(level_from_rows({"ab", "cd", "ef"}));
    EXPECT_EQ(level_rows(flipped), (Rows{"ef", "cd", "ab"}));

    // With the turn above this makes four, a full circle.
    for (int k = 0; k < 3; k++) {
        turned = rotate_level(turned);
    }
    EXPECT_EQ(level_rows(turned), (Rows{"ab", "cd", "ef"}));
    // Two more flips cancel out, leaving the grid upside down.
    flipped = flip_level_vertically(flip_level_vertically(flipped));
    EXPECT_EQ(level_rows(flipped), (Rows{"ef", "cd", "ab"}));
    free_level(turned);
    free_level(flipped);
}
