// solution_check_test.cpp: replaying a move string on a level.
#include <gtest/gtest.h>

#include "pattern/solution_check.h"
#include "test_support.h"

TEST(SolutionCheck, ReplaysUnderTheOrdinaryRules) {
    struct Case {
        const char* name;
        std::vector<std::string> level;
        const char* moves;
        int solved;
    };
    const std::vector<std::string> corridor = {"#@$.#"};
    const Case cases[] = {
        {"push", corridor, "R", 1},
        {"case ignored", corridor, "r", 1},
        {"push against the wall after solving", corridor, "rr", 0},
        {"walk into a wall", corridor, "l", 0},
        {"step off the grid", {"@", "."}, "u", 0},
        {"box pushed off the grid", {" @$"}, "r", 0},
        {"box against a box", {"#@$$.#"}, "r", 0},
        {"nothing to do", {"#@*#"}, "", 1},
        {"legal walk keeps it solved", {"#@ *#"}, "rl", 1},
        {"unsolved at the end", {"#@$ .#"}, "r", 0},
        {"stray character after solving", corridor, "r1", 0},
        {"push from a goal", {"#+$ .#", "#  * #"}, "rr", 1},
        {"last pusher starts", {"#@ $.@#"}, "l", 0},
        {"last pusher starts, then pushes", {"#@. $@#"}, "lL", 1},
        {"no pusher", {"#$.#"}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level* level = level_from_rows(c.level);
        EXPECT_EQ(is_lurd_solution(level, c.moves), c.solved);
        EXPECT_EQ(level_rows(level), c.level);
        free_level(level);
    }
    EXPECT_EQ(is_lurd_solution(nullptr, "r"), 0);
}
