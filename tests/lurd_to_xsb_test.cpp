// lurd_to_xsb_test.cpp: the board a move string covers, undone from its end.
#include <gtest/gtest.h>

#include <random>

#include "base/options.h"
#include "core_test.h"
#include "pattern/lurd_to_xsb.h"

// Converts move strings straight to boards with LURD2XSB, without the line search and
// normalization of the reader, so the boards keep their full rectangle of walls. The conversion
// works backwards from the last move, uncovering floor, boxes and goals as it goes. On success it
// replaces the board in the fixture's pattern and on refusal it leaves that board alone. Messages
// are appended to the shared text, which the tests clear before they compare it.
class LurdToXsbTest : public CoreTest {
protected:
    // Converts `moves` with the current options into pattern_, adding to paneText_.
    bool convert(const std::string& moves) {
        // The function takes the index of the last move, so an empty string passes -1.
        return LURD2XSB(moves.c_str(), static_cast<int32_t>(moves.size()) - 1, searchOptions,
                        pattern_, paneText_);
    }
    Rows board() const { return level_rows(pattern_.currentPattern.get()); }

    CompiledPattern pattern_;
    std::string paneText_;
};

TEST_F(LurdToXsbTest, BuildsTheBoardTheMovesCover) {
    struct Case {
        std::string moves;
        Rows board;
        bool invalid;
    };
    // For "rR" the player starts in column 1 and walks to 2, then pushes the box from 3 to 4, so
    // the starting board has the box in 3 and the goal in 4. In "rRlrR" the box moves on to 5, and
    // only that final cell is a goal.
    const Case cases[] = {
        {"", {"###", "#@#", "###"}, false},
        {"R", {"####", "#@ #", "####"}, true},
        {"rR", {"######", "#@ $.#", "######"}, false},
        {"uuLLd", {"######", "#. $ #", "## # #", "####@#", "######"}, false},
        // One case only: a walk, whatever the case.
        {"LR", {"####", "# @#", "####"}, true},
        {"lurd", {"####", "#  #", "# @#", "####"}, true},
        {"LURD", {"####", "#  #", "# @#", "####"}, true},
        // A push that a later push undoes: the box leaves its goal again.
        {"rRlrR", {"#######", "#@ $ .#", "#######"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        paneText_.clear();
        ASSERT_TRUE(convert(c.moves)) << paneText_;
        EXPECT_EQ(board(), c.board);
        EXPECT_EQ(pattern_.invalidLURD, c.invalid);
        EXPECT_EQ(recorded.output, "");
        // A single-case string still converts and is marked invalid, with this one message; a
        // mixed or empty string writes nothing.
        EXPECT_EQ(paneText_,
                  c.invalid ? "LURD input is either all upper or all lower cases.\r\n" : "");
    }
}

TEST_F(LurdToXsbTest, LongWalksCrossTheBoardEdgeAsIfThereWereNone) {
    // 300 steps cover 301 cells, and the two end walls make 303. The board shows the start, so
    // after walking left the player stands at the right end.
    ASSERT_TRUE(convert(std::string(300, 'l')));
    EXPECT_EQ(board(), (Rows{std::string(303, '#'), "#" + std::string(300, ' ') + "@#",
                             std::string(303, '#')}));
    ASSERT_TRUE(convert(std::string(300, 'r')));
    EXPECT_EQ(board()[1], "#@" + std::string(300, ' ') + "#");
    ASSERT_TRUE(convert(std::string(300, 'u')));
    EXPECT_EQ(pattern_.currentPattern->rows, 303);
    // Cells lie row by row in a board three wide. Walking up, the player starts at the bottom, in
    // row 301 just above the last wall.
    EXPECT_EQ(pattern_.currentPattern->cells[301 * 3 + 1], '@');
    EXPECT_EQ(pattern_.totalNumOfSpaces, 300);
    // The tile count takes in walls and player: 909 cells less the 300 spaces.
    EXPECT_EQ(pattern_.totalNumOfTiles, 303 * 3 - 300);
}

TEST_F(LurdToXsbTest, RefusesAStringThatSpansMoreThan498Cells) {
    // 497 steps cover 498 cells, which with both walls gives the largest height accepted, 500. One
    // step more is refused.
    ASSERT_TRUE(convert(std::string(497, 'd')));
    EXPECT_EQ(pattern_.currentPattern->rows, 500);
    const Level* before = pattern_.currentPattern.get();
    const int64_t tiles = pattern_.totalNumOfTiles;
    paneText_.clear();
    EXPECT_FALSE(convert(std::string(498, 'd')));
    // The single-case message comes before the size check, so a refused walk writes both lines.
    EXPECT_EQ(paneText_,
              "LURD input is either all upper or all lower cases.\r\n"
              "LURD string covers too large an area.\r\n");
    EXPECT_EQ(pattern_.currentPattern.get(), before);
    EXPECT_EQ(pattern_.totalNumOfTiles, tiles);
}

TEST_F(LurdToXsbTest, ImpossibleSequencesNameTheCellFound) {
    struct Case {
        std::string moves;
        std::string message;
    };
    // Undoing "Rr" from its end leaves floor in the cell where the push must have put its box,
    // hence the space in the message. In "lLR" and "rLr" the player would have to step back into a
    // cell that already holds a box.
    const Case cases[] = {
        {"Rr", std::string("1: invalid character sequence!  ") + ' ' + " at the map"},
        {"lLR", "3: invalid character sequence!  $ at the map"},
        {"rLr", "3a: invalid character sequence!  $ at the map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        // Starts with an empty pattern, so the null check below proves that the failed conversion
        // stored no board.
        pattern_ = CompiledPattern{};
        paneText_.clear();
        EXPECT_FALSE(convert(c.moves));
        EXPECT_EQ(paneText_, c.message);
        EXPECT_EQ(pattern_.currentPattern, nullptr);
    }
}

TEST_F(LurdToXsbTest, DebugTracesTheString) {
    searchOptions.Debug = 1;
    ASSERT_TRUE(convert("rR"));
    // The conversion alone writes the trace; the board renderings are added by the reader.
    EXPECT_EQ(paneText_, "\r\ninvalidLURD=0\r\nlast = 1\r\nlurdString=\"rR\"\r\n");
}

TEST(LurdCaseTest, SingleCaseStrings) {
    struct Case {
        const char* moves;
        bool single;
    };
    // An empty string has no case, and a character that is not a letter, as in "1R", rules the
    // string out.
    const Case cases[] = {{"", false},   {"R", true},   {"lurd", true}, {"LURD", true},
                          {"lR", false}, {"Rl", false}, {"1R", false},  {"RRRR", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        const int32_t last = static_cast<int32_t>(std::string(c.moves).size()) - 1;
        EXPECT_EQ(is_single_case_lurd(c.moves, last), c.single);
    }
}

TEST_F(LurdToXsbTest, RandomLongStringsStayOnTheBoard) {
    // Long runs in one direction drive the region against every edge; whatever the outcome,
    // nothing may be touched off the board and a result always has its ring of walls.
    std::mt19937 random(12345);
    const char letters[] = "lurdLURD";
    for (int round = 0; round < 60; round++) {
        std::string moves;
        // Runs of 1 to 120 equal moves are added until there are at least 3000, so a string may
        // end up to 119 moves longer.
        while (moves.size() < 3000) {
            const char letter = letters[random() % 8];
            moves.append(1 + random() % 120, letter);
        }
        // Setting this bit turns a capital letter into its small one, so even rounds are pure
        // walks and odd rounds mix walks and pushes.
        if (round % 2 == 0) {
            for (char& c : moves) {
                c = static_cast<char>(c | 0x20);
            }
        }
        // Without this, a message from an earlier round could satisfy the check of the reasons
        // below.
        paneText_.clear();
        if (convert(moves)) {
            EXPECT_LE(pattern_.currentPattern->rows, 500);
            EXPECT_LE(pattern_.currentPattern->cols, 500);
            EXPECT_EQ(pattern_.currentPattern->cells[0], '#');
        } else {
            // A refusal must give one of the two known reasons; the message is printed if it gives
            // neither.
            const bool impossible =
                paneText_.find("invalid character sequence!") != std::string::npos;
            const bool tooLarge = paneText_.find("covers too large an area") != std::string::npos;
            EXPECT_TRUE(impossible || tooLarge) << paneText_;
        }
    }
}
