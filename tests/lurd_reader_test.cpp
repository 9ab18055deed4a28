// lurd_reader_test.cpp: finding a move string in plain, Chinese or arrow notation and making
// the pattern it covers.
#include <gtest/gtest.h>

#include "base/options.h"
#include "core_test.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"

// Feeds text through make_line_source and read_lurd_pattern, then checks the returned result, the
// pattern and the messages. The fixture keeps one pattern and one message text for a whole test,
// so successive reads build on each other: the refusal test relies on the earlier pattern still
// being there, while tests that compare messages clear the text between reads. The reader looks
// for plain letters first, then Chinese characters, then arrows, and a notation that is not found
// leaves its own message before the next is tried.
class LurdReaderTest : public CoreTest {
protected:
    // Reads `text` with the current options into pattern_, adding to paneText_.
    LurdResult read(const std::string& text) {
        return read_lurd_pattern(make_line_source(text), searchOptions, pattern_, paneText_);
    }

    CompiledPattern pattern_;
    std::string paneText_;
};

// Checks each line against all three notations, so a line accepted by two of them would fail too.
TEST(LurdLinesTest, RecogniseEachNotation) {
    struct Case {
        std::string line;
        bool plain, chinese, arrow;
    };
    // Blank characters count as a plain line but an empty line does not, which is what lets an
    // empty line end a block. The two-byte notations take whole pairs of one kind only: a space, a
    // letter, half a pair or a pair of the other kind rules the line out.
    const Case cases[] = {
        {"", false, false, false},
        {"lurdLURD", true, false, false},
        {" \t ", true, false, false},
        {"lu rd1", false, false, false},
        {"-", false, false, false},
        {"\xC9\xCF\xCF\xC2\xD7\xF3\xD3\xD2", false, true, false},
        {"\xC9\xCF \xCF\xC2", false, false, false},
        {"\xC9\xCFu", false, false, false},
        {"\xC9\xCF\xCF", false, false, false},
        {"\xA1\xFC\xA1\xFD\xA1\xFB\xA1\xFA", false, false, true},
        {"\xA1\xFC\xC9\xCF", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(is_plain_lurd_line(c.line), c.plain);
        EXPECT_EQ(is_chinese_lurd_line(c.line), c.chinese);
        EXPECT_EQ(is_arrow_lurd_line(c.line), c.arrow);
    }
}

TEST_F(LurdReaderTest, TakesTheFirstBlockOfItsNotation) {
    struct Case {
        const char* name;
        std::string text;
        std::string moves;
        std::string output;
    };
    // The block is the first run of adjacent lines in the notation. In "1. moves, lu, -, rd" the
    // first line is skipped, "lu" is taken and "-" ends the block, so "rd" is never joined. Plain
    // letters win even when they stand below a Chinese line, because the whole text is searched
    // for one notation before the next.
    const Case cases[] = {
        {"lines joined", "lurd\nrR", "lurdrR", ""},
        {"spaces and tabs dropped", "l u\tr d", "lurd", ""},
        {"other lines skipped and ending the block", "1. moves\nlu\n-\nrd", "lu", ""},
        {"empty line ends the block", "lu\n\nrd", "lu", ""},
        {"plain found before Chinese", "\xC9\xCF\nr", "r", ""},
        {"Chinese", "\xC9\xCF\xC9\xCF\xD3\xD2", "uur", noPlainLurdLine},
        {"arrows", "#\n\xA1\xFC\xA1\xFA", "ur", noPlainLurdLine + noChineseLurdLine},
        {"UTF-8 arrows", "\xE2\x86\x91\xE2\x86\x92", "ur", noPlainLurdLine + noChineseLurdLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, since the fixture is shared by the whole loop.
        reset_core_state();
        pattern_ = CompiledPattern{};
        paneText_.clear();
        ASSERT_EQ(read(c.text), lurdPatternReady);
        EXPECT_EQ(pattern_.lurdString, c.moves);
        EXPECT_TRUE(pattern_.patternFromLurd);
        // Compares just the beginning, because the conversion may add its own text, such as the
        // line about single-case strings for "lurd".
        EXPECT_EQ(paneText_.substr(0, c.output.size()), c.output);
        EXPECT_EQ(recorded.output, "");
    }
}

// A move string without moves is still a success, not "not found". The board is the player's cell
// and its ring of walls: nine cells, none of them a space.
TEST_F(LurdReaderTest, SpacesOnlyGiveThePlayerInsideWalls) {
    ASSERT_EQ(read(" "), lurdPatternReady);
    EXPECT_EQ(pattern_.lurdString, "");
    EXPECT_EQ(level_rows(pattern_.currentPattern.get()), (Rows{"###", "#@#", "###"}));
    EXPECT_EQ(pattern_.totalNumOfTiles, 9);
    EXPECT_EQ(pattern_.totalNumOfSpaces, 0);
}

TEST_F(LurdReaderTest, NormalizesTheConvertedPatternAndRecounts) {
    // Up, up, push left twice, down: the carved path keeps only the walls that touch it.
    ASSERT_EQ(read("uuLLd"), lurdPatternReady);
    // The bottom corner walls that touch no floor are blanked, unlike in the direct conversion of
    // the same moves.
    EXPECT_EQ(level_rows(pattern_.currentPattern.get()),
              (Rows{"######", "#. $ #", "## # #", " ###@#", "   ###"}));
    // Blanked walls count as spaces: four inside the path and four outside make 8, and the 30
    // cells of the 5 by 6 board less 8 leave 22. Counts taken before normalization would be 4 and
    // 26.
    EXPECT_EQ(pattern_.totalNumOfSpaces, 8);
    EXPECT_EQ(pattern_.totalNumOfTiles, 22);
    // The first variant has to be made from the normalized board, or the search would use the old
    // walls.
    EXPECT_EQ(level_rows(pattern_.patternVariants[0].get()),
              level_rows(pattern_.currentPattern.get()));
}

// Neither line is in a known notation, so the pattern must stay as empty as it was created.
TEST_F(LurdReaderTest, NothingFoundWritesThreeLines) {
    EXPECT_EQ(read("#1\nhello"), lurdNotFound);
    EXPECT_EQ(paneText_, noMoveStringText);
    EXPECT_EQ(pattern_.lurdString, "");
    EXPECT_FALSE(pattern_.patternFromLurd);
    EXPECT_EQ(pattern_.currentPattern, nullptr);
}

TEST_F(LurdReaderTest, RefusalsKeepThePreviousPattern) {
    ASSERT_EQ(read("rR"), lurdPatternReady);
    // Both the pointer and a copy of the rows are kept, to notice a replaced board as well as one
    // changed in place.
    const Level* before = pattern_.currentPattern.get();
    const Rows beforeRows = level_rows(before);
    const int64_t tiles = pattern_.totalNumOfTiles;
    paneText_.clear();
    EXPECT_EQ(read(std::string(maxLurdMoves + 1, 'r')), lurdRefused);
    // The exact text shows that the length is checked before the conversion, which would have
    // added its line about single-case strings.
    EXPECT_EQ(paneText_, "LURD string is longer than 249999 moves.\r\n");
    EXPECT_EQ(pattern_.currentPattern.get(), before);
    EXPECT_EQ(level_rows(pattern_.currentPattern.get()), beforeRows);
    EXPECT_EQ(pattern_.totalNumOfTiles, tiles);
    EXPECT_EQ(pattern_.lurdString, "rR");

    paneText_.clear();
    // This string passes the reader and fails in the conversion: undoing the last step leaves
    // floor where the push needs its box. The board, variants, counts and moves must still be
    // those of "rR".
    EXPECT_EQ(read("Rr"), lurdRefused);
    EXPECT_EQ(pattern_.currentPattern.get(), before);
    EXPECT_EQ(level_rows(pattern_.currentPattern.get()), beforeRows);
    EXPECT_EQ(level_rows(pattern_.patternVariants[0].get()), beforeRows);
    EXPECT_EQ(pattern_.totalNumOfTiles, tiles);
    EXPECT_EQ(pattern_.lurdString, "rR");
    EXPECT_FALSE(pattern_.invalidLURD);
}

TEST_F(LurdReaderTest, DebugShowsBothRenderingsInOrder) {
    searchOptions.Debug = 1;
    ASSERT_EQ(read("rR"), lurdPatternReady);
    // The trace comes first, then the board before and after normalization. `last` is the index of
    // the final move, not the number of moves. For this board both renderings are equal, because
    // each wall touches the path.
    EXPECT_EQ(paneText_,
              "\r\ninvalidLURD=0\r\nlast = 1\r\nlurdString=\"rR\"\r\n"
              "\r\nThe LURD2XSB converted pattern has row = 3, col = 6"
              "\r\nBefore normalization:\r\n\r\n######\r\n#@ $.#\r\n######\r\n\r\n"
              "After normalization:\r\n\r\n######\r\n#@ $.#\r\n######\r\n\r\n");
}
