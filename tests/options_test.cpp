// Tests of the search options: the thresholds derived from the pattern counts and the debug report.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "grid/level.h"
#include "pattern/line_source.h"
#include "pattern/xsb_reader.h"
#include "search/options.h"
#include "test_support.h"

namespace {

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override { reset_core_state(); }
    void TearDown() override { reset_core_state(); }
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
    EXPECT_EQ(o.searchRunning.load(), 0);
    EXPECT_EQ(o.stopRequested.load(), 0);
}

TEST_F(OptionsTest, DeriveMatchCountsFromTilesSpacesAndPercentage) {
    struct Case {
        const char* name;
        int32_t ignoreSpace;
        int32_t percentage;
        int64_t tiles;
        int64_t spaces;
        int64_t expectedTiles;
        double expectedRequired;
        double expectedAllowed;
    };
    const Case cases[] = {
        {"all cells at 100", 1, 100, 4, 2, 4, 4.0, 0.0},
        {"spaces counted when not ignored", 0, 100, 4, 2, 6, 6.0, 0.0},
        {"half of five", 1, 50, 5, 0, 5, 2.5, 2.5},
        {"three quarters with a space", 0, 75, 3, 1, 4, 3.0, 1.0},
        {"spaces only, ignored", 1, 100, 0, 3, 0, 0.0, 0.0},
        {"percentage above 100 used as read", 1, 150, 4, 0, 4, 6.0, -2.0},
        {"percentage 0 used as read", 1, 0, 4, 0, 4, 0.0, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        searchOptions.IgnoreSpace = c.ignoreSpace;
        searchOptions.MatchPercentage = c.percentage;
        totalNumOfTiles = c.tiles;
        totalNumOfSpaces = c.spaces;
        derive_match_counts();
        EXPECT_EQ(totalNumOfTiles, c.expectedTiles);
        EXPECT_EQ(totalNumOfSpaces, c.spaces);
        EXPECT_DOUBLE_EQ(searchOptions.numOfTilesMatchingPercentage, c.expectedRequired);
        EXPECT_DOUBLE_EQ(searchOptions.numOfMismatchAllowed, c.expectedAllowed);
    }
}

// The percentage is divided by 100 before it is multiplied: 14 / 100.0 * 50 is a little more
// than 7, so 7 matched cells out of 50 are not enough at 14 per cent.
TEST_F(OptionsTest, DeriveMatchCountsDividesBeforeMultiplying) {
    searchOptions.MatchPercentage = 14;
    totalNumOfTiles = 50;
    totalNumOfSpaces = 0;
    derive_match_counts();
    EXPECT_GT(searchOptions.numOfTilesMatchingPercentage, 7.0);
    EXPECT_EQ(searchOptions.numOfTilesMatchingPercentage, 14 / 100.0 * 50);
}

TEST_F(OptionsTest, DeriveMatchCountsFromAReadPattern) {
    // Four non-space cells and two space cells ("-" is floor).
    ASSERT_EQ(read_xsb_pattern(make_line_source("#$-\n.-@")), xsbPatternReady);
    searchOptions.IgnoreSpace = 0;
    derive_match_counts();
    EXPECT_EQ(totalNumOfTiles, 6);
    EXPECT_EQ(totalNumOfSpaces, 2);

    ASSERT_EQ(read_xsb_pattern(make_line_source("#$-\n.-@")), xsbPatternReady);
    searchOptions.IgnoreSpace = 1;
    derive_match_counts();
    EXPECT_EQ(totalNumOfTiles, 4);
    EXPECT_EQ(totalNumOfSpaces, 2);
}

TEST_F(OptionsTest, DebugReportText) {
    searchOptions.IgnoreSpace = 0;
    searchOptions.MatchPercentage = 50;
    searchOptions.FirstMatch = 1;
    searchOptions.Threshold = 0;
    searchOptions.HTML = 1;
    searchOptions.LurdMatch = 0;
    totalNumOfTiles = 4;
    totalNumOfSpaces = 1;
    derive_match_counts();
    EXPECT_EQ(debug_report_text(),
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
    totalNumOfTiles = (int64_t{1} << 32) + 7;
    totalNumOfSpaces = (int64_t{1} << 33) + 2;
    derive_match_counts();
    const std::string report = debug_report_text();
    EXPECT_NE(report.find("\r\ntotalNumOfTiles = 7\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\ntotalNumOfSpaces = 2\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nnumOfTilesMatchingPercentage = 4294967303.00\r\n"),
              std::string::npos)
        << report;

    // A percentage read from the settings file is used as read, however large.
    searchOptions.MatchPercentage = 2147483647;
    totalNumOfTiles = int64_t{1} << 62;
    derive_match_counts();
    const std::string large = debug_report_text();
    EXPECT_NE(large.find("\r\nmatchingPercentage = 2147483647\r\n"), std::string::npos);
    EXPECT_NE(large.find("\r\nnumOfTilesMatchingPercentage = 99035203096713556310097920.00\r\n"),
              std::string::npos)
        << large;
}

TEST_F(OptionsTest, DebugReportLeavesOutTheOtherOptions) {
    totalNumOfTiles = 3;
    derive_match_counts();
    const std::string before = debug_report_text();
    searchOptions.AddWall = 0;
    searchOptions.IgnoreInvalid = 0;
    searchOptions.Debug = 1;
    searchOptions.Normalize = 1;
    EXPECT_EQ(debug_report_text(), before);
}

}  // namespace
