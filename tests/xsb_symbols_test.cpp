// xsb_symbols_test.cpp: the blank, level and pattern line classes.
#include <gtest/gtest.h>

#include "grid/xsb_symbols.h"

// Runs each sample line through the three classifiers, whose answers are independent flags and not
// exclusive classes: a line of spaces is both blank and a pattern line.
TEST(LineClassesTest, ClassifyEachLine) {
    struct Case {
        const char* text;
        bool blank, level, pattern;
    };
    // The text after a newline is not looked at, as "#@#\nabc" shows, but a carriage return before
    // it makes a line fail all three tests. "$.@" has no wall and is a pattern line only.
    const Case cases[] = {
        {"", true, false, false},           {"\n", true, false, false},
        {"   \n", true, false, true},       {"\t\v ", true, false, true},
        {"#\n", false, true, true},         {"$.@", false, false, true},
        {"#APG#", false, false, true},      {"#apg#", false, false, false},
        {"#@#\nabc", false, true, true},    {"#\t#", false, true, true},
        {"####\r\n", false, false, false},  {"; ####", false, false, false},
        {"Title: ##", false, false, false}, {"_-_#", false, true, true},
        {"  #$*.+@  ", false, true, true},  {"#\xA1\xFC", false, false, false},
        {"BOWX", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_blank_line(c.text), c.blank);
        EXPECT_EQ(is_level_line(c.text), c.level);
        EXPECT_EQ(is_pattern_line(c.text), c.pattern);
    }
}
