// lurd_reader_test.cpp: finding a move string in plain, Chinese or arrow notation and making
// the pattern it covers.
#include <gtest/gtest.h>

#include "grid/transform.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"
#include "search/options.h"
#include "test_support.h"

using Rows = std::vector<std::string>;

namespace {

const char* const tryChinese = "\r\nCan't find LURD format, trying to read Chinese LURD format...\r\n";
const char* const tryArrows =
    "\r\nCan't find Chinese LURD format, trying to read arrow LURD format...\r\n";
const char* const noArrows = "\r\nCan't find arrow LURD format\r\n";

}  // namespace

class LurdReader : public testing::Test {
protected:
    void SetUp() override { reset_core_state(); }
    void TearDown() override { reset_core_state(); }
    int read(const std::string& text) { return read_lurd_pattern(make_line_source(text)); }
};

TEST(LurdLines, RecogniseEachNotation) {
    struct Case {
        std::string line;
        bool plain, chinese, arrow;
    };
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

TEST_F(LurdReader, TakesTheFirstBlockOfItsNotation) {
    struct Case {
        const char* name;
        std::string text;
        std::string moves;
        std::string output;
    };
    const Case cases[] = {
        {"lines joined", "lurd\nrR", "lurdrR", ""},
        {"spaces and tabs dropped", "l u\tr d", "lurd", ""},
        {"other lines skipped and ending the block", "1. moves\nlu\n-\nrd", "lu", ""},
        {"empty line ends the block", "lu\n\nrd", "lu", ""},
        {"plain found before Chinese", "\xC9\xCF\nr", "r", ""},
        {"Chinese", "\xC9\xCF\xC9\xCF\xD3\xD2", "uur", tryChinese},
        {"arrows", "#\n\xA1\xFC\xA1\xFA", "ur", std::string(tryChinese) + tryArrows},
        {"UTF-8 arrows", "\xE2\x86\x91\xE2\x86\x92", "ur", std::string(tryChinese) + tryArrows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_core_state();
        ASSERT_EQ(read(c.text), lurdPatternReady);
        EXPECT_EQ(searchOptions.lurdString, c.moves);
        EXPECT_EQ(searchOptions.patternFromLurd, 1);
        const std::string& out = recorded.output;
        EXPECT_EQ(out.substr(0, c.output.size()), c.output);
    }
}

TEST_F(LurdReader, SpacesOnlyGiveThePlayerInsideWalls) {
    ASSERT_EQ(read(" "), lurdPatternReady);
    EXPECT_EQ(searchOptions.lurdString, "");
    EXPECT_EQ(level_rows(currentPattern), (Rows{"###", "#@#", "###"}));
    EXPECT_EQ(totalNumOfTiles, 9);
    EXPECT_EQ(totalNumOfSpaces, 0);
}

TEST_F(LurdReader, NormalizesTheConvertedPatternAndRecounts) {
    // Up, up, push left twice, down: the carved path keeps only the walls that touch it.
    ASSERT_EQ(read("uuLLd"), lurdPatternReady);
    EXPECT_EQ(level_rows(currentPattern),
              (Rows{"######", "#. $ #", "## # #", " ###@#", "   ###"}));
    EXPECT_EQ(totalNumOfSpaces, 8);
    EXPECT_EQ(totalNumOfTiles, 22);
    EXPECT_EQ(level_rows(patternVariants[0]), level_rows(currentPattern));
}

TEST_F(LurdReader, NothingFoundWritesThreeLines) {
    EXPECT_EQ(read("#1\nhello"), lurdNotFound);
    EXPECT_EQ(recorded.output, std::string(tryChinese) + tryArrows + noArrows);
    EXPECT_EQ(searchOptions.lurdString, "");
    EXPECT_EQ(searchOptions.patternFromLurd, 0);
}

TEST_F(LurdReader, RefusalsKeepThePreviousPattern) {
    ASSERT_EQ(read("rR"), lurdPatternReady);
    const Rows before = level_rows(currentPattern);
    const int64_t tiles = totalNumOfTiles;
    recorded.output.clear();
    EXPECT_EQ(read(std::string(maxLurdMoves + 1, 'r')), lurdRefused);
    EXPECT_EQ(recorded.output, "LURD string is longer than 249999 moves.\r\n");
    EXPECT_EQ(level_rows(currentPattern), before);
    EXPECT_EQ(totalNumOfTiles, tiles);

    recorded.output.clear();
    EXPECT_EQ(read("Rr"), lurdRefused);
    EXPECT_EQ(level_rows(currentPattern), before);
    EXPECT_EQ(level_rows(patternVariants[0]), before);
    EXPECT_EQ(totalNumOfTiles, tiles);
}

TEST_F(LurdReader, DebugShowsBothRenderingsInOrder) {
    searchOptions.Debug = 1;
    ASSERT_EQ(read("rR"), lurdPatternReady);
    EXPECT_EQ(recorded.output,
              "\r\ninvalidLURD=0\r\nlast = 1\r\nlurdString=\"rR\"\r\n"
              "\r\nThe LURD2XSB converted pattern has row = 3, col = 6"
              "\r\nBefore normalization:\r\n\r\n######\r\n#@ $.#\r\n######\r\n\r\n"
              "After normalization:\r\n\r\n######\r\n#@ $.#\r\n######\r\n\r\n");
}
