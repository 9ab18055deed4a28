// level_test.cpp: grid records, strided copies, the pattern cell counts, the flood-fill stack
// and the out-of-memory stop.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "grid/level.h"
#include "test_support.h"

TEST(Level, FreeLevelAcceptsNullAndNullCells) {
    free_level(nullptr);
    Level* level = static_cast<Level*>(std::malloc(sizeof(Level)));
    level->cells = nullptr;
    level->rows = 0;
    level->cols = 0;
    free_level(level);
}

TEST(Level, PatternCopyDropsTheRingInModeZeroAndCountsOnlyWhatItCopies) {
    const char ring[] = "#$#"
                        "#.#"
                        "###";
    totalNumOfTiles = 99;
    totalNumOfSpaces = 99;
    Level* centre = allocate_and_copy_pattern(ring, 3, 3, 3, 0);
    EXPECT_EQ(level_rows(centre), std::vector<std::string>{"."});
    EXPECT_EQ(totalNumOfTiles, 1);
    EXPECT_EQ(totalNumOfSpaces, 0);
    free_level(centre);

    // Mode 1 on a strided buffer: the 2 x 2 rectangle, whatever lies beyond it.
    const char buffer[] = "#$??"
                          " .??";
    totalNumOfTiles = -5;
    totalNumOfSpaces = 42;
    Level* whole = allocate_and_copy_pattern(buffer, 2, 2, 4, 1);
    EXPECT_EQ(level_rows(whole), (std::vector<std::string>{"#$", " ."}));
    EXPECT_EQ(totalNumOfTiles, 3);
    EXPECT_EQ(totalNumOfSpaces, 1);
    free_level(whole);
}

TEST(Level, CutsRectanglesOutOfAStridedBuffer) {
    const char buffer[] = "abcd"
                          "efgh"
                          "ijkl";
    Level* single = allocate_and_copy_level_3(buffer, 1, 1, 2, 2, 4);
    EXPECT_EQ(level_rows(single), std::vector<std::string>{"g"});
    Level* block = allocate_and_copy_level_3(buffer, 1, 2, 1, 3, 4);
    EXPECT_EQ(level_rows(block), (std::vector<std::string>{"fgh", "jkl"}));
    Level* copy = allocate_and_copy_level(block);
    EXPECT_NE(copy->cells, block->cells);
    EXPECT_EQ(level_rows(copy), level_rows(block));
    free_level(single);
    free_level(block);
    free_level(copy);
}

TEST(Level, FillSpacesLeavesTheColumnsBeyondTheRectangle) {
    char buffer[] = "xxxxxxxxxxxx";
    fill_spaces(buffer, 3, 2, 4);
    EXPECT_STREQ(buffer, "  xx  xx  xx");
    Level* level = level_from_rows({"#$", "@."});
    clear_level(level);
    EXPECT_EQ(level_rows(level), (std::vector<std::string>{"  ", "  "}));
    free_level(level);
}

TEST(Level, CountPatternCellsRecountsFromZero) {
    Level* pattern = level_from_rows({"A  ", "#$."});
    totalNumOfTiles = 1000;
    totalNumOfSpaces = 1000;
    count_pattern_cells(pattern);
    EXPECT_EQ(totalNumOfTiles, 4);
    EXPECT_EQ(totalNumOfSpaces, 2);
    free_level(pattern);
}

TEST(Level, StackIsLastInFirstOut) {
    stack_reset();
    EXPECT_TRUE(stack_is_empty());
    stack_push(1, 2);
    stack_push(3, 4);
    int32_t row = 0;
    int32_t col = 0;
    stack_pop(&row, &col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 4);
    stack_pop(&row, &col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    EXPECT_TRUE(stack_is_empty());
    stack_push(5, 6);
    stack_reset();
    EXPECT_TRUE(stack_is_empty());
}

TEST(LevelDeathTest, ExhaustedMemoryWritesTheLineThenTheBoxAndExitsWithOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(allocate_level(INT32_MAX, INT32_MAX), testing::ExitedWithCode(1),
                "Error in allocating memory\\.\nbox Debug: allocate_2d_char_array\\(\\): Error in "
                "allocating memory");
    EXPECT_EXIT(allocate_2d_char_array(-1, 5), testing::ExitedWithCode(1),
                "allocate_2d_char_array\\(\\): Error in allocating memory");
}
