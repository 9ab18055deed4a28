// line_source_test.cpp: the pattern text split into lines, with UTF-8 direction characters
// brought to their GB2312 codes.
#include <gtest/gtest.h>

#include "pattern/line_source.h"

using Lines = std::vector<std::string>;

TEST(LineSourceTest, SplitsAtEveryLineEndConvention) {
    struct Case {
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"#", {"#"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n", {"a", ""}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LineSource source = make_line_source(c.text);
        EXPECT_EQ(source.lines, c.lines);
        EXPECT_EQ(line_count(source), static_cast<int>(c.lines.size()));
        EXPECT_EQ(source_line(source, line_count(source)), "");
    }
}

TEST(LineSourceTest, KeepsLongLinesWhole) {
    const std::string moves(5000, 'r');
    EXPECT_EQ(source_line(make_line_source(moves + "\n"), 0), moves);
}

TEST(LineSourceTest, BringsUtf8DirectionsToGb2312) {
    // up, down, left, right ideographs, then the four arrows, then a raw GB2312 pair.
    const LineSource source = make_line_source(
        "\xE4\xB8\x8A\xE4\xB8\x8B\xE5\xB7\xA6\xE5\x8F\xB3\n"
        "\xE2\x86\x91\xE2\x86\x93\xE2\x86\x90\xE2\x86\x92\n"
        "\xC9\xCF x \xE2\x86\x94");
    EXPECT_EQ(source.lines[0], "\xC9\xCF\xCF\xC2\xD7\xF3\xD3\xD2");
    EXPECT_EQ(source.lines[1], "\xA1\xFC\xA1\xFD\xA1\xFB\xA1\xFA");
    // Other UTF-8 text passes unchanged.
    EXPECT_EQ(source.lines[2], "\xC9\xCF x \xE2\x86\x94");
}

TEST(LineSourceTest, DropsAUtf8MarkAtTheStart) {
    const LineSource source = make_line_source("\xEF\xBB\xBF#$.\r\n\xEF\xBB\xBF@");
    EXPECT_EQ(source.lines, (std::vector<std::string>{"#$.", "\xEF\xBB\xBF@"}));
}
