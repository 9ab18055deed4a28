// level_test.cpp: grid records, strided copies and the out-of-memory stop.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "grid/level.h"
#include "testing/test_support.h"

// malloc leaves the record uninitialised, so the cells pointer has to be set to null before
// free_level looks at it.
TEST(LevelTest, FreeLevelAcceptsNullAndNullCells) {
    free_level(nullptr);
    Level* level = static_cast<Level*>(std::malloc(sizeof(Level)));
    level->cells = nullptr;
    level->rows = 0;
    level->cols = 0;
    free_level(level);
}

TEST(LevelTest, CutsRectanglesOutOfAStridedBuffer) {
    const char buffer[] =
        "abcd"
        "efgh"
        "ijkl";
    // The bounds are first row, last row, first column, last column, all inclusive, then the
    // stride. Row 1, column 2 at stride 4 is index 1 * 4 + 2 = 6, the "g".
    Level* single = allocate_and_copy_level_3(buffer, 1, 1, 2, 2, 4);
    EXPECT_EQ(level_rows(single), std::vector<std::string>{"g"});
    // Rows 1 to 2 and columns 1 to 3 take indexes 5 to 7 and 9 to 11, skipping "i" at 8.
    Level* block = allocate_and_copy_level_3(buffer, 1, 2, 1, 3, 4);
    EXPECT_EQ(level_rows(block), (std::vector<std::string>{"fgh", "jkl"}));
    Level* copy = allocate_and_copy_level(block);
    EXPECT_NE(copy->cells, block->cells);
    EXPECT_EQ(level_rows(copy), level_rows(block));
    free_level(single);
    free_level(block);
    free_level(copy);
}

TEST(LevelTest, FillSpacesLeavesTheColumnsBeyondTheRectangle) {
    char buffer[] = "xxxxxxxxxxxx";
    // Three rows of two cells at stride 4 blank indexes 0-1, 4-5 and 8-9; the other two cells of
    // each row keep their "x".
    fill_spaces(buffer, 3, 2, 4);
    EXPECT_STREQ(buffer, "  xx  xx  xx");
    Level* level = level_from_rows({"#$", "@."});
    clear_level(level);
    EXPECT_EQ(level_rows(level), (std::vector<std::string>{"  ", "  "}));
    free_level(level);
}

TEST(LevelDeathTest, ExhaustedMemoryWritesTheLineThenTheBoxAndExitsWithOne) {
    // In this style the child process starts the test binary anew instead of going on from a fork,
    // which matters once threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(allocate_level(INT32_MAX, INT32_MAX), testing::ExitedWithCode(1),
                "Error in allocating memory\\.\nbox Debug: allocate_2d_char_array\\(\\): Error in "
                "allocating memory");
    EXPECT_EXIT(allocate_2d_char_array(-1, 5), testing::ExitedWithCode(1),
                "allocate_2d_char_array\\(\\): Error in allocating memory");
}

// Cells counted eight at a time agree with one at a time, at every length and with bytes
// beyond ASCII that differ from a kind only in their high bit.
TEST(LevelTest, CountCellsCountsEachKind) {
    // The row is 24 bytes, so the lengths run from empty through three whole groups of eight, with
    // every remainder between.
    const std::string row = "#$*.+@ $#\xa4\xaa*$$....##\xa3 *$";
    for (std::size_t length = 0; length <= row.size(); length++) {
        for (const char* kinds : {"$*", ".*+", "*", "#", "$"}) {
            int64_t expected = 0;
            for (std::size_t i = 0; i < length; i++) {
                // strchr would also match a zero byte, as the terminator of kinds; the row holds
                // none.
                expected += std::strchr(kinds, row[i]) != nullptr ? 1 : 0;
            }
            EXPECT_EQ(count_cells(row.data(), static_cast<int64_t>(length), kinds), expected)
                << length << " " << kinds;
        }
    }
}
