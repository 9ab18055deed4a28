// placement_test.cpp: the names of the eight orientations, and the marks an accepted placement
// leaves on the cells of a level.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core_test.h"
#include "match/matcher.h"
#include "match/placement.h"

namespace {

// The marks as rows of letters: m matched, x not matched, i ignored, . outside.
Rows mark_rows(const CellMarks& marks) {
    Rows rows;
    for (int32_t r = 0; r < marks.rows; r++) {
        std::string row;
        for (int32_t c = 0; c < marks.cols; c++) {
            row += ".mxi"[marks.marks[static_cast<std::size_t>(r) * marks.cols + c]];
        }
        rows.push_back(row);
    }
    return rows;
}

class PlacementTest : public CoreTest {
protected:
    // Matches `levelRows` against `patternRows` and returns the marks of the accepted placement.
    Rows marks_of(const Rows& patternRows, const Rows& levelRows, int percentage = 100) {
        searchOptions.MatchPercentage = percentage;
        pattern_ = pattern_from_rows(patternRows, searchOptions);
        const LevelPtr level(level_from_rows(levelRows));
        EXPECT_TRUE(match_level(pattern_, level.get(), &match_));
        return mark_rows(mark_placement(pattern_, level.get(), match_));
    }

    CompiledPattern pattern_;
    MatchResult match_;
};

// Each name is checked against the turn or mirror image it says, worked out cell by cell: the
// cell at (r, c) of the orientation is cell source(r, c) of the rows x cols pattern.
TEST_F(PlacementTest, OrientationNamesSayWhatTheOrientationsAre) {
    const Rows typed = {"#$.", "*@+"};
    const int32_t rows = 2;
    const int32_t cols = 3;
    using Source = std::function<std::pair<int, int>(int, int)>;
    struct Case {
        const char* name;
        bool turnsSides;
        Source source;
    };
    const Case cases[] = {
        {"as typed", false, [](int r, int c) { return std::make_pair(r, c); }},
        {"turned a quarter left", true,
         [&](int r, int c) { return std::make_pair(c, cols - 1 - r); }},
        {"turned half round", false,
         [&](int r, int c) { return std::make_pair(rows - 1 - r, cols - 1 - c); }},
        {"turned a quarter right", true,
         [&](int r, int c) { return std::make_pair(rows - 1 - c, r); }},
        {"mirrored on the diagonal from top right to bottom left", true,
         [&](int r, int c) { return std::make_pair(rows - 1 - c, cols - 1 - r); }},
        {"mirrored left to right", false,
         [&](int r, int c) { return std::make_pair(r, cols - 1 - c); }},
        {"mirrored on the diagonal from top left to bottom right", true,
         [](int r, int c) { return std::make_pair(c, r); }},
        {"mirrored top to bottom", false,
         [&](int r, int c) { return std::make_pair(rows - 1 - r, c); }},
    };
    const CompiledPattern pattern = pattern_from_rows(typed, searchOptions);
    for (int k = 0; k < 8; k++) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(orientation_name(k), c.name);
        Rows expected(c.turnsSides ? cols : rows, std::string(c.turnsSides ? rows : cols, ' '));
        for (int r = 0; r < static_cast<int>(expected.size()); r++) {
            for (int col = 0; col < static_cast<int>(expected[r].size()); col++) {
                const std::pair<int, int> from = c.source(r, col);
                expected[r][col] = typed[from.first][from.second];
            }
        }
        EXPECT_EQ(level_rows(pattern.patternVariants[k].get()), expected);
    }
    EXPECT_STREQ(orientation_name(8), "unknown");
}

TEST_F(PlacementTest, MarksMatchedMismatchedAndIgnoredCellsOfTheWindow) {
    // 75%: three of the four counted cells must match; the floor among them (and the floor that
    // pads the short row) is not compared.
    EXPECT_EQ(marks_of({"#$ .", "  *"}, {"#####", "##$ $", "#  * ", "#####"}, 75),
              (Rows{".....", ".mmix", ".iimi", "....."}));
    EXPECT_EQ(match_.variant, 0);
    EXPECT_EQ(match_.matchedCount, 3);
    EXPECT_FALSE(placement_is_partial(pattern_, match_));

    // Spaces are compared when they are not ignored.
    searchOptions.IgnoreSpace = 0;
    EXPECT_EQ(marks_of({"# #"}, {"#  #"}, 60), (Rows{"mmx."}));
}

TEST_F(PlacementTest, MarksTheWindowInTheOrientationThatMatched) {
    // The pattern turned a quarter right, in the lower right corner.
    EXPECT_EQ(marks_of({"$.#"}, {"    ", "  # ", "  . ", "  $ "}),
              (Rows{"....", "..m.", "..m.", "..m."}));
    EXPECT_EQ(match_.variant, 1);
    EXPECT_EQ(std::vector<int32_t>({match_.levelRow, match_.levelCol, match_.rows, match_.cols}),
              std::vector<int32_t>({1, 2, 3, 1}));
}

TEST_F(PlacementTest, PatternLargerThanTheLevelMarksTheOverlapOnly) {
    // Four columns of pattern over a level two wide: the window is the level's width, and the
    // pattern's cells beyond it are not compared.
    EXPECT_EQ(marks_of({"#$$#"}, {"$$", "  "}, 50), (Rows{"mm", ".."}));
    EXPECT_EQ(std::vector<int32_t>({match_.levelRow, match_.levelCol, match_.rows, match_.cols,
                                    match_.patternRow, match_.patternCol}),
              std::vector<int32_t>({0, 0, 1, 2, 0, 1}));
    EXPECT_TRUE(placement_is_partial(pattern_, match_));
}

}  // namespace
