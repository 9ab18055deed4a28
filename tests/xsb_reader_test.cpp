// xsb_reader_test.cpp: reading the pattern text as an XSB pattern.
#include <gtest/gtest.h>

#include "base/options.h"
#include "core_test.h"
#include "pattern/line_source.h"
#include "pattern/xsb_reader.h"

// These tests feed short texts to read_xsb_pattern through read() and look at what it leaves
// behind: the compiled pattern, its tile and space counts, and the text for the pane. The outcome
// depends on the global searchOptions as well as the text, since AddWall decides whether the outer
// ring of the pattern is kept and Debug adds size lines. Pattern and pane text belong to the
// fixture, so each test starts with new ones, while a second read inside one test sees what the
// first left.
class XsbReaderTest : public CoreTest {
protected:
    // Reads `text` with the current options into pattern_, adding to paneText_.
    XsbResult read(const std::string& text) {
        return read_xsb_pattern(make_line_source(text), searchOptions, pattern_, paneText_);
    }

    CompiledPattern pattern_;
    std::string paneText_;
};

TEST_F(XsbReaderTest, ReadsTheFirstBlockOfPatternRows) {
    struct Case {
        const char* name;
        int addWall;
        std::string text;
        Rows pattern;
        int64_t tiles, spaces;
    };
    // Rows are padded with spaces to the widest one, so tiles plus spaces equals rows times
    // columns. In "leading and trailing floor" the rows are 2 and 4 wide, giving 2 x 4 = 8 cells:
    // 3 tiles and 5 spaces. With addWall 0 the outermost rows and columns go before counting, so 3
    // x 5 becomes 1 x 3.
    const Case cases[] = {
        {"title skipped", 1, "My pattern\n#$#\n#.#\n###", {"#$#", "#.#", "###"}, 9, 0},
        {"a blank line ends the rows", 1, "#$#\n   \n#.#", {"#$#"}, 3, 0},
        {"visible floor keeps rows", 1, "#$#\n---\n#.#", {"#$#", "   ", "#.#"}, 6, 3},
        {"underscores too", 1, "#$#\n___\n#.#", {"#$#", "   ", "#.#"}, 6, 3},
        {"leading and trailing floor", 1, " #\n##  ", {" #  ", "##  "}, 3, 5},
        {"single box", 1, "$", {"$"}, 1, 0},
        {"wildcards count as tiles", 1, "APBGOWX+*@", {"APBGOWX+*@"}, 10, 0},
        {"second block ignored", 1, "#\n\n$$$$", {"#"}, 1, 0},
        {"ring dropped", 0, "#####\n#$ .#\n#####", {"$ ."}, 2, 1},
        {"ring dropped whatever it holds", 0, "$$$\n$@$\n$$$", {"@"}, 1, 0},
        {"lines of tabs skipped as blank", 1, "\t\t\n#", {"#"}, 1, 0},
        {"CR LF text", 1, "#.\r\n$@\r\n", {"#.", "$@"}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_core_state();
        searchOptions.AddWall = c.addWall;
        // Set to true beforehand so that the EXPECT_FALSE below proves a successful read clears
        // it.
        pattern_.patternFromLurd = true;
        paneText_.clear();
        // A fatal check, because the lines below use the level that only a successful read
        // provides.
        ASSERT_EQ(read(c.text), xsbPatternReady);
        EXPECT_EQ(level_rows(pattern_.currentPattern.get()), c.pattern);
        EXPECT_EQ(pattern_.totalNumOfTiles, c.tiles);
        EXPECT_EQ(pattern_.totalNumOfSpaces, c.spaces);
        EXPECT_FALSE(pattern_.patternFromLurd);
        EXPECT_EQ(level_rows(pattern_.patternVariants[0].get()), c.pattern);
        EXPECT_EQ(paneText_, "");
        EXPECT_EQ(recorded.output, "");
    }
}

TEST_F(XsbReaderTest, RefusesTextsWithoutAUsablePattern) {
    struct Case {
        const char* name;
        int addWall;
        std::string text;
        XsbResult result;
    };
    // The longest row accepted is 500 characters, so 501 is the first length refused; manyRows
    // goes over by one in the same way for rows.
    const std::string longRow(501, '#');
    std::string manyRows;
    for (int r = 0; r < 501; r++) {
        manyRows += "#\n";
    }
    // Removing the ring takes two rows and two columns, so "###\n###" would keep 2 - 2 = 0 rows
    // and is too small. The last cases fix the order of checks: rows are judged from the top, and
    // within a row the length comes before the characters. A tab in a row of 503 is therefore too
    // large, but a tab in a short row above a long one is an invalid character.
    const Case cases[] = {
        {"empty", 1, "", xsbNoPattern},
        {"blank lines only", 1, "  \n\t\n", xsbNoPattern},
        {"move string", 1, "lurdLURD", xsbNoPattern},
        {"two rows without the ring", 0, "###\n###", xsbTooSmall},
        {"two columns without the ring", 0, "##\n##\n##", xsbTooSmall},
        {"tab inside a row", 1, "#\n#\t$", xsbInvalidCharacter},
        {"vertical tab inside a row", 1, "#\v#", xsbInvalidCharacter},
        {"row of 501 characters", 1, longRow, xsbTooLarge},
        {"over-long row checked before its tab", 1, "#\t" + longRow, xsbTooLarge},
        {"tab in an earlier row wins", 1, "#\t#\n" + longRow, xsbInvalidCharacter},
        {"501 rows", 1, manyRows, xsbTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_core_state();
        searchOptions.AddWall = c.addWall;
        // Starting from an empty pattern makes the null checks show that a refused text stores
        // nothing.
        pattern_ = CompiledPattern{};
        EXPECT_EQ(read(c.text), c.result);
        EXPECT_EQ(pattern_.currentPattern, nullptr);
        EXPECT_EQ(pattern_.patternVariants[0], nullptr);
    }
    searchOptions.AddWall = 1;
    // The other side of the limit: exactly 500 characters in a row still read.
    EXPECT_EQ(read(std::string(500, '#')), xsbPatternReady);
}

TEST_F(XsbReaderTest, NamesTheInvalidCharacterAndItsLine) {
    ASSERT_EQ(read("#\n#\t$"), xsbInvalidCharacter);
    EXPECT_EQ(recorded.output, "");
    EXPECT_EQ(paneText_,
              "Error: invalid character \"\t\" in input file on line 2\n"
              "\r\nindex=1\r\nline=#\t$\r\n");
}

TEST_F(XsbReaderTest, FailureKeepsThePreviousPattern) {
    ASSERT_EQ(read("#@#"), xsbPatternReady);
    // Comparing the address, not just the rows, shows that the failed read left the same Level
    // object in place.
    const Level* before = pattern_.currentPattern.get();
    pattern_.patternFromLurd = true;
    pattern_.lurdString = "rR";
    EXPECT_EQ(read("#\v#"), xsbInvalidCharacter);
    EXPECT_EQ(pattern_.currentPattern.get(), before);
    EXPECT_EQ(level_rows(pattern_.patternVariants[0].get()), Rows{"#@#"});
    EXPECT_EQ(pattern_.totalNumOfTiles, 3);
    EXPECT_TRUE(pattern_.patternFromLurd);
    EXPECT_EQ(pattern_.lurdString, "rR");
}

TEST_F(XsbReaderTest, DebugShowsTheSizesAndThePattern) {
    searchOptions.Debug = 1;
    ASSERT_EQ(read("#$#"), xsbPatternReady);
    EXPECT_EQ(paneText_, "\r\nXSB pattern has row = 1, col = 3\r\n\r\n#$#\r\n\r\n");
    // read() appends to the pane text, so the first report has to go before the second is
    // compared.
    paneText_.clear();
    // Without the ring the size is reported twice, before and after the removal: 3 x 5, then 1 x
    // 3.
    searchOptions.AddWall = 0;
    ASSERT_EQ(read("#####\n#$ .#\n#####"), xsbPatternReady);
    EXPECT_EQ(paneText_,
              "\r\nXSB pattern (before removing outter wall) has row = 3, col = 5"
              "\r\nXSB pattern (after removing outter wall) has row = 1, col = 3"
              "\r\n\r\n$ .\r\n\r\n");
}
