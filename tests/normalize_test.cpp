// normalize_test.cpp: reduction of a grid to its reachable area with the walls around it.
#include <gtest/gtest.h>

#include "grid/flood_stack.h"
#include "grid/level.h"
#include "grid/normalize.h"
#include "testing/test_support.h"

TEST(NormalizeTest, ReducesToTheReachableAreaAndItsWallOutline) {
    struct Case {
        const char* name;
        Rows input;
        Rows expected;
    };
    const Case cases[] = {
        {"single pusher", {"@"}, {"@"}},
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
        {"second pusher outside the reach is cut away",
         {"#####", "#@ @#", "#####"},
         {"###", "#@ ", "###"}},
        {"second pusher next to the reach becomes a corner wall",
         {"####", "#@ #", "#@ #", "####"},
         {"####", "#@ #", " # #", "  ##"}},
        {"first pusher in row-major order starts",
         {"#####", "#@# #", "# #@#", "#####"},
         {"###", "#@#", "# #", "###"}},
        {"winding corridor",
         {"#########", "#@#   #$#", "# # # # #", "#   # . #", "#########", "  $"},
         {"#########", "#@#   #$#", "# # # # #", "#   # . #", "#########"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level* input = level_from_rows(c.input);
        Level* result = normalize_level(input);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(level_rows(result), c.expected);
        EXPECT_EQ(level_rows(input), padded_rows(c.input));
        EXPECT_TRUE(stack_is_empty());
        ASSERT_TRUE(normalize_level_in_place(input));
        EXPECT_EQ(level_rows(input), c.expected);
        free_level(result);
        free_level(input);
        // Wider than a word, with cells to the right that the fill never enters.
        Rows wide = c.input;
        for (std::string& row : wide) {
            row.resize(70, '-');
        }
        Level* wideInput = level_from_rows(wide);
        ASSERT_TRUE(normalize_level_in_place(wideInput));
        EXPECT_EQ(level_rows(wideInput), c.expected);
        free_level(wideInput);
    }
}

TEST(NormalizeTest, GridWithoutPusherGivesNothing) {
    Level* input = level_from_rows({"#####", "#$ .#", "#####"});
    EXPECT_EQ(normalize_level(input), nullptr);
    EXPECT_FALSE(normalize_level_in_place(input));
    EXPECT_EQ(level_rows(input), padded_rows({"#####", "#$ .#", "#####"}));
    free_level(input);
}
