// lurd_to_xsb_test.cpp: the board a move string covers, undone from its end.
#include <gtest/gtest.h>

#include <random>

#include "grid/transform.h"
#include "pattern/lurd_to_xsb.h"
#include "search/options.h"
#include "test_support.h"

using Rows = std::vector<std::string>;

class LurdToXsb : public testing::Test {
protected:
    void SetUp() override { reset_core_state(); }
    void TearDown() override { reset_core_state(); }
    bool convert(const std::string& moves) {
        return LURD2XSB(moves.c_str(), static_cast<int32_t>(moves.size()) - 1);
    }
};

TEST_F(LurdToXsb, BuildsTheBoardTheMovesCover) {
    struct Case {
        std::string moves;
        Rows board;
        int invalid;
    };
    const Case cases[] = {
        {"", {"###", "#@#", "###"}, 0},
        {"R", {"####", "#@ #", "####"}, 1},
        {"rR", {"######", "#@ $.#", "######"}, 0},
        {"uuLLd", {"######", "#. $ #", "## # #", "####@#", "######"}, 0},
        // One case only: a walk, whatever the case.
        {"LR", {"####", "# @#", "####"}, 1},
        {"lurd", {"####", "#  #", "# @#", "####"}, 1},
        {"LURD", {"####", "#  #", "# @#", "####"}, 1},
        // A push that a later push undoes: the box leaves its goal again.
        {"rRlrR", {"#######", "#@ $ .#", "#######"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        recorded.output.clear();
        ASSERT_TRUE(convert(c.moves)) << recorded.output;
        EXPECT_EQ(level_rows(currentPattern), c.board);
        EXPECT_EQ(searchOptions.invalidLURD, c.invalid);
        EXPECT_EQ(recorded.output,
                  c.invalid ? "LURD input is either all upper or all lower cases.\r\n" : "");
    }
}

TEST_F(LurdToXsb, LongWalksCrossTheBoardEdgeAsIfThereWereNone) {
    ASSERT_TRUE(convert(std::string(300, 'l')));
    EXPECT_EQ(level_rows(currentPattern),
              (Rows{std::string(303, '#'), "#" + std::string(300, ' ') + "@#",
                    std::string(303, '#')}));
    ASSERT_TRUE(convert(std::string(300, 'r')));
    EXPECT_EQ(level_rows(currentPattern)[1], "#@" + std::string(300, ' ') + "#");
    ASSERT_TRUE(convert(std::string(300, 'u')));
    EXPECT_EQ(currentPattern->rows, 303);
    EXPECT_EQ(currentPattern->cells[301 * 3 + 1], '@');
    EXPECT_EQ(totalNumOfSpaces, 300);
    EXPECT_EQ(totalNumOfTiles, 303 * 3 - 300);
}

TEST_F(LurdToXsb, RefusesAStringThatSpansMoreThan498Cells) {
    ASSERT_TRUE(convert(std::string(497, 'd')));
    EXPECT_EQ(currentPattern->rows, 500);
    Level* before = currentPattern;
    recorded.output.clear();
    EXPECT_FALSE(convert(std::string(498, 'd')));
    EXPECT_EQ(recorded.output,
              "LURD input is either all upper or all lower cases.\r\n"
              "LURD string covers too large an area.\r\n");
    EXPECT_EQ(currentPattern, before);
}

TEST_F(LurdToXsb, ImpossibleSequencesNameTheCellFound) {
    struct Case {
        std::string moves;
        std::string message;
    };
    const Case cases[] = {
        {"Rr", std::string("1: invalid character sequence!  ") + ' ' + " at the map"},
        {"lLR", "3: invalid character sequence!  $ at the map"},
        {"rLr", "3a: invalid character sequence!  $ at the map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        reset_core_state();
        EXPECT_FALSE(convert(c.moves));
        EXPECT_EQ(recorded.output, c.message);
        EXPECT_EQ(currentPattern, nullptr);
    }
}

TEST_F(LurdToXsb, DebugTracesTheString) {
    searchOptions.Debug = 1;
    ASSERT_TRUE(convert("rR"));
    EXPECT_EQ(recorded.output, "\r\ninvalidLURD=0\r\nlast = 1\r\nlurdString=\"rR\"\r\n");
}

TEST(LurdCase, SingleCaseStrings) {
    struct Case {
        const char* moves;
        int single;
    };
    const Case cases[] = {{"", 0}, {"R", 1}, {"lurd", 1}, {"LURD", 1}, {"lR", 0},
                          {"Rl", 0}, {"1R", 0}, {"RRRR", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        const int32_t last = static_cast<int32_t>(std::string(c.moves).size()) - 1;
        EXPECT_EQ(is_single_case_lurd(c.moves, last), c.single);
    }
}

TEST_F(LurdToXsb, RandomLongStringsStayOnTheBoard) {
    // Long runs in one direction drive the region against every edge; whatever the outcome,
    // nothing may be touched off the board and a result always has its ring of walls.
    std::mt19937 random(12345);
    const char letters[] = "lurdLURD";
    for (int round = 0; round < 60; round++) {
        std::string moves;
        while (moves.size() < 3000) {
            const char letter = letters[random() % 8];
            moves.append(1 + random() % 120, letter);
        }
        if (round % 2 == 0) {
            for (char& c : moves) {
                c = static_cast<char>(c | 0x20);
            }
        }
        recorded.output.clear();
        if (convert(moves)) {
            EXPECT_LE(currentPattern->rows, 500);
            EXPECT_LE(currentPattern->cols, 500);
            EXPECT_EQ(currentPattern->cells[0], '#');
        } else {
            const bool impossible =
                recorded.output.find("invalid character sequence!") != std::string::npos;
            const bool tooLarge =
                recorded.output.find("covers too large an area") != std::string::npos;
            EXPECT_TRUE(impossible || tooLarge) << recorded.output;
        }
    }
}
