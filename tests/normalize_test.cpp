// normalize_test.cpp: reduction of a grid to its reachable area with the walls around it.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "grid/level.h"
#include "grid/normalize.h"
#include "testing/test_support.h"

// Text rows become levels, are reduced to what the first player can reach plus its walls, and are
// compared as text rows again. Fixed cases go through both the copying and the in-place call, a
// grid without a player must be refused by both, and random grids must reduce alike at two widths.
// One scratch object passes from call to call, so leftovers from an earlier grid would show up as
// wrong rows.
TEST(NormalizeTest, ReducesToTheReachableAreaAndItsWallOutline) {
    struct Case {
        const char* name;
        Rows input;
        Rows expected;
    };
    // For "behind an inner wall" the fill covers columns 1 and 2 and stops at the wall in column
    // 3, so columns 0 to 3 remain and "#@ #  #" shrinks to "#@ #".
    const Case cases[] = {
        {"single player", {"@"}, {"@"}},
        {"single row", {"#$@.#"}, {"#$@.#"}},
        {"room keeps its corners", {"#####", "#@$.#", "#####"}, {"#####", "#@$.#", "#####"}},
        {"missing corner restored", {" ###", "#@.#", "####"}, {"####", "#@.#", "####"}},
        {"behind an inner wall", {"#######", "#@ #  #", "#######"}, {"####", "#@ #", "####"}},
        {"walled-off pocket",
         {"######", "#@ # #", "#  ###", "######"},
         {"####", "#@ #", "#  #", "####"}},
        {"box outside the wall", {"######", "#@$. # $", "######"}, {"######", "#@$. #", "######"}},
        {"boxes do not stop the fill",
         {"#######", "#@$ . #", "#######"},
         {"#######", "#@$ . #", "#######"}},
        {"second player outside the reach is cut away",
         {"#####", "#@ @#", "#####"},
         {"###", "#@ ", "###"}},
        {"second player next to the reach becomes a corner wall",
         {"####", "#@ #", "#@ #", "####"},
         {"####", "#@ #", " # #", "  ##"}},
        {"first player in row-major order starts",
         {"#####", "#@# #", "# #@#", "#####"},
         {"###", "#@#", "# #", "###"}},
        {"winding corridor",
         {"#########", "#@#   #$#", "# # # # #", "#   # . #", "#########", "  $"},
         {"#########", "#@#   #$#", "# # # # #", "#   # . #", "#########"}},
    };
    ReachScratch scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level* input = level_from_rows(c.input);
        Level* result = normalize_level(input);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(level_rows(result), c.expected);
        // This has to come before the in-place call, which overwrites input. The comparison is
        // with padded rows because a level is rectangular, while a case may have a short row such
        // as "  $".
        EXPECT_EQ(level_rows(input), padded_rows(c.input));
        // Working room kept from one case to the next leaves nothing behind.
        ASSERT_TRUE(normalize_level_in_place(input, scratch));
        EXPECT_EQ(level_rows(input), c.expected);
        free_level(result);
        free_level(input);
        // Wider than a word, with cells to the right that the fill never enters.
        Rows wide = c.input;
        for (std::string& row : wide) {
            // The padding lies outside the reach, so the expected rows stay the same as for the
            // unpadded grid.
            row.resize(70, '-');
        }
        Level* wideInput = level_from_rows(wide);
        ASSERT_TRUE(normalize_level_in_place(wideInput, scratch));
        EXPECT_EQ(level_rows(wideInput), c.expected);
        free_level(wideInput);
    }
}

TEST(NormalizeTest, GridWithoutPlayerGivesNothing) {
    Level* input = level_from_rows({"#####", "#$ .#", "#####"});
    EXPECT_EQ(normalize_level(input), nullptr);
    EXPECT_FALSE(normalize_level_in_place(input));
    // A refused in-place call must leave the grid as it was.
    EXPECT_EQ(level_rows(input), padded_rows({"#####", "#$ .#", "#####"}));
    free_level(input);
}

// Random grids come out the same from the fill on row masks and, padded wider than a word with
// cells that no fill enters, from the fill cell by cell.
TEST(NormalizeTest, RowAndCellFillsReduceAlike) {
    std::mt19937 random(41);
    static const char cells[] = "### ..$*@+";
    // Both bounds are inclusive and sizeof counts the terminating null: 11 bytes give indexes 0 to
    // 9. Repeated characters in the string are drawn more often, a wall three times in ten.
    std::uniform_int_distribution<int> pick(0, sizeof cells - 2);
    ReachScratch scratch;
    for (int round = 0; round < 300; round++) {
        const std::size_t rows = 1 + random() % 12;
        const std::size_t cols = 1 + random() % 20;
        Rows grid(rows, std::string(cols, ' '));
        for (std::string& row : grid) {
            for (char& cell : row) {
                cell = cells[pick(random)];
            }
        }
        // Without at least one player the reduction returns false and the assertions below would
        // fail.
        grid[random() % rows][random() % cols] = '@';
        SCOPED_TRACE(testing::PrintToString(grid));
        const LevelPtr narrow(level_from_rows(grid));
        for (std::string& row : grid) {
            // The narrow level is already built from the unpadded rows, at most 20 wide, so only
            // the second level gets the padding.
            row.resize(70, '-');
        }
        const LevelPtr wide(level_from_rows(grid));
        ASSERT_TRUE(normalize_level_in_place(narrow.get(), scratch));
        ASSERT_TRUE(normalize_level_in_place(wide.get(), scratch));
        EXPECT_EQ(level_rows(wide.get()), level_rows(narrow.get()));
    }
}
