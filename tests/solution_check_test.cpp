// solution_check_test.cpp: replaying a move string on a level.
#include <gtest/gtest.h>

#include "pattern/solution_check.h"
#include "testing/test_support.h"

TEST(SolutionCheckTest, ReplaysUnderTheOrdinaryRules) {
    struct Case {
        const char* name;
        std::vector<std::string> level;
        const char* moves;
        bool solved;
    };
    const std::vector<std::string> corridor = {"#@$.#"};
    // Solved means that no box is off a goal at the end of the moves; a goal may stay empty, as
    // the one under the player in "push from a goal". An illegal move fails the whole string: in
    // the corridor the first "r" solves the level, the second runs the box into the wall. With two
    // players the last one moves: in "lL" it pushes the box from column 4 to the goal in column 2.
    const Case cases[] = {
        {"push", corridor, "R", true},
        {"case ignored", corridor, "r", true},
        {"push against the wall after solving", corridor, "rr", false},
        {"walk into a wall", corridor, "l", false},
        {"step off the grid", {"@", "."}, "u", false},
        {"box pushed off the grid", {" @$"}, "r", false},
        {"box against a box", {"#@$$.#"}, "r", false},
        {"nothing to do", {"#@*#"}, "", true},
        {"legal walk keeps it solved", {"#@ *#"}, "rl", true},
        {"unsolved at the end", {"#@$ .#"}, "r", false},
        {"stray character after solving", corridor, "r1", false},
        {"push from a goal", {"#+$ .#", "#  * #"}, "rr", true},
        {"last player starts", {"#@ $.@#"}, "l", false},
        {"last player starts, then pushes", {"#@. $@#"}, "lL", true},
        {"no player", {"#$.#"}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level* level = level_from_rows(c.level);
        EXPECT_EQ(is_lurd_solution(level, c.moves), c.solved);
        // The replay must leave the caller's level as it was.
        EXPECT_EQ(level_rows(level), c.level);
        free_level(level);
    }
    EXPECT_FALSE(is_lurd_solution(nullptr, "r"));
}
