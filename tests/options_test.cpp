// Tests of the search options: their start values and the debug report.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/options.h"
#include "core_test.h"
#include "match/compiled_pattern.h"
#include "search/debug_report.h"
#include "search/run_control.h"

namespace {

// Each report test sets searchOptions, has report_for build a pattern from two bare counts, and
// checks the text that comes back. The options must be set before that call, since both the
// derived counts and the report read them at that moment. The remaining test reads the start
// values directly, along with the two run control flags.
class OptionsTest : public CoreTest {
protected:
    // The debug report of a pattern with these counts, derived with the current options.
    std::string report_for(int64_t tiles, int64_t spaces) {
        CompiledPattern pattern;
        pattern.totalNumOfTiles = tiles;
        pattern.totalNumOfSpaces = spaces;
        // The report prints derived numbers such as the mismatches allowed, so they have to be
        // worked out before the text is made.
        derive_match_counts(pattern, searchOptions);
        return debug_report_text(searchOptions, pattern);
    }
};

TEST_F(OptionsTest, DefaultsAreTheStartValues) {
    const SearchOptions& o = searchOptions;
    EXPECT_EQ(o.AddWall, 1);
    EXPECT_EQ(o.IgnoreSpace, 1);
    EXPECT_EQ(o.IgnoreInvalid, 1);
    EXPECT_EQ(o.FirstMatch, 0);
    EXPECT_EQ(o.Threshold, 0);
    EXPECT_EQ(o.Debug, 0);
    EXPECT_EQ(o.MatchPercentage, 100);
    EXPECT_EQ(o.HTML, 1);
    EXPECT_EQ(o.LurdMatch, 1);
    EXPECT_EQ(o.Normalize, 0);
    EXPECT_EQ(runControl.running.load(), 0);
    EXPECT_EQ(runControl.stop.load(), 0);
}

TEST_F(OptionsTest, DebugReportText) {
    // With spaces not ignored they count as tiles, which is why 4 tiles and 1 space are reported
    // as a total of 5.
    searchOptions.IgnoreSpace = 0;
    searchOptions.MatchPercentage = 50;
    // The report shows this option as "fast search".
    searchOptions.FirstMatch = 1;
    searchOptions.Threshold = 0;
    searchOptions.HTML = 1;
    searchOptions.LurdMatch = 0;
    // Half of the 5 counted cells is 2.50, which leaves 5 - 2.50 = 2.50 for mismatches.
    EXPECT_EQ(report_for(4, 1),
              "matchingIgnoreSpace = 0\r\n"
              "matchingPercentage = 50\r\n"
              "totalNumOfTiles = 5\r\n"
              "totalNumOfSpaces = 1\r\n"
              "numOfTilesMatchingPercentage = 2.50\r\n"
              "numOfMismatchAllowed = 2.50\r\n"
              "fast search = 1\r\n"
              "threshold search = 0\r\n"
              "View HTML = 1\r\n"
              "LURD: match only = 0\r\n"
              "\r\n"
              "Special characters allowed in the pattern:\r\n"
              "   A -- #, $, ., *, @, + (anything but floor)\r\n"
              "   P -- @, + (pusher)\r\n"
              "   B -- $, * (box)\r\n"
              "   G -- ., * (goal)\r\n"
              "   O -- $, *, . (box or goal)\r\n"
              "   W -- $, *, # (box or wall)\r\n"
              "   X -- #, ., * (wall or goal)\r\n");
}

TEST_F(OptionsTest, DebugReportShowsTheLow32BitsOfTheCountsAndWholeLargeValues) {
    searchOptions.MatchPercentage = 100;
    // The low 32 bits of 2^32 + 7 are 7 and those of 2^33 + 2 are 2, while the matching count
    // keeps the full 4294967303.
    const std::string report = report_for((int64_t{1} << 32) + 7, (int64_t{1} << 33) + 2);
    // The line breaks on both sides pin the whole line, so a longer number that merely starts with
    // 7 does not pass.
    EXPECT_NE(report.find("\r\ntotalNumOfTiles = 7\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\ntotalNumOfSpaces = 2\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nnumOfTilesMatchingPercentage = 4294967303.00\r\n"),
              std::string::npos)
        << report;

    // A percentage read from the settings file is used as read, however large.
    searchOptions.MatchPercentage = 2147483647;
    // 2^62 times this percentage is near 2^93, far beyond 64-bit integers, so the expected digits
    // are those of a floating-point result.
    const std::string large = report_for(int64_t{1} << 62, (int64_t{1} << 33) + 2);
    EXPECT_NE(large.find("\r\nmatchingPercentage = 2147483647\r\n"), std::string::npos);
    EXPECT_NE(large.find("\r\nnumOfTilesMatchingPercentage = 99035203096713556310097920.00\r\n"),
              std::string::npos)
        << large;
}

TEST_F(OptionsTest, DebugReportLeavesOutTheOtherOptions) {
    // Taken while the four options below still hold their start values, as the reference for the
    // comparison.
    const std::string before = report_for(3, 0);
    // Each of the four assignments moves an option away from its start value; one that repeated it
    // would prove nothing.
    searchOptions.AddWall = 0;
    searchOptions.IgnoreInvalid = 0;
    searchOptions.Debug = 1;
    searchOptions.Normalize = 1;
    EXPECT_EQ(report_for(3, 0), before);
}

}  // namespace
