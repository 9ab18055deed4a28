// solution_index_test.cpp: move strings matched to the levels they solve, in every orientation.
#include <gtest/gtest.h>

#include "grid/orientation.h"
#include "pattern/solution_check.h"
#include "solutions/solution_index.h"
#include "testing/test_support.h"

namespace {

MoveStrings solutions_of(const std::vector<std::string>& moves) {
    return MoveStrings(moves.begin(), moves.end());
}

std::vector<SolutionMatch> matches(const MoveStrings& solutions, const Level* level) {
    SolutionIndex index;
    build_solution_index(solutions, index);
    SolutionLookup lookup;
    std::vector<SolutionMatch> found;
    find_solutions_of_level(index, solutions, level, lookup, found);
    return found;
}

}  // namespace

// A level with no symmetry, solved by its moves in exactly one orientation of each of its own.
TEST(SolutionIndexTest, FindsTheLevelInEachOrientationAndNamesIt) {
    const LevelPtr level(level_from_rows({"#######", "#@$  .#", "#   $.#", "#######"}));
    // The same moves with their pushes in capitals, all small (the Chinese and arrow
    // notations), all capitals, and with a small letter that pushes a box a capital moved.
    const std::vector<std::string> moves = {"RRRldR", "rrrldr", "RRRLDR", "RrRldR", "RRRldRR"};
    const MoveStrings solutions = solutions_of(moves);
    for (int o = 0; o < orientationCount; o++) {
        SCOPED_TRACE(orientations[o].name);
        const LevelPtr turned(oriented_level(level.get(), o));
        const std::vector<SolutionMatch> found = matches(solutions, turned.get());
        ASSERT_EQ(found.size(), 4u);
        for (std::size_t s = 0; s < found.size(); s++) {
            EXPECT_EQ(found[s].moves, s);
            EXPECT_EQ(found[s].orientation, o);
            EXPECT_TRUE(is_lurd_solution(turned.get(), turned_moves(moves[s], o).c_str()));
        }
    }
}

TEST(SolutionIndexTest, OnlyTheLevelsTheMovesSolveAreFound) {
    struct Case {
        const char* name;
        std::vector<std::string> level;
        std::string moves;
        bool solves;
    };
    const Case cases[] = {
        {"one push", {"#@$.#"}, "R", true},
        {"the box goes too far", {"#@$. #"}, "RR", false},
        {"a second box left off its goal", {"#@$.#", "#$. #"}, "R", false},
        {"the same boxes, another goal", {"#@$ .#"}, "R", false},
        {"nothing to do: a legal walk solves it", {"#@ *#"}, "rl", true},
        {"a walk into a wall", {"#@*#"}, "r", false},
        {"a path wider than any level", {"#@$.#"}, "R" + std::string(1200, 'r'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelPtr level(level_from_rows(c.level));
        EXPECT_EQ(matches(solutions_of({c.moves}), level.get()).size(), c.solves ? 1u : 0u);
    }
}
