// matcher_test.cpp: wildcard cells, placements, orientations, ignored spaces, the matching
// percentage and threshold search.
#include <gtest/gtest.h>

#include "grid/transform.h"
#include "match/matcher.h"
#include "search/options.h"
#include "test_support.h"

class Matcher : public testing::Test {
protected:
    void SetUp() override { reset_core_state(); }
    void TearDown() override { reset_core_state(); }

    // Makes `rows` the pattern of the coming search, as the readers and Begin Search do.
    void use_pattern(const std::vector<std::string>& rows, int percentage = 100) {
        free_level(currentPattern);
        currentPattern = level_from_rows(rows);
        count_pattern_cells(currentPattern);
        make_pattern_variants(currentPattern);
        searchOptions.MatchPercentage = percentage;
        derive_match_counts();
    }
    int match(const std::vector<std::string>& rows) {
        Level* level = level_from_rows(rows);
        const int result = match_level(level);
        free_level(level);
        return result;
    }
};

TEST(MatchTile, WildcardSets) {
    const std::string cells = " #.$*@+";
    struct Case {
        char pattern;
        const char* satisfiedBy;
    };
    const Case cases[] = {
        {'A', "#.$*@+"}, {'P', "@+"}, {'B', "$*"}, {'G', ".*"}, {'O', ".$*"}, {'W', "#$*"},
        {'X', "#.*"},    {'@', "@"},  {'.', "."},  {' ', " "},  {'a', ""},
    };
    for (const Case& c : cases) {
        for (char level : cells) {
            SCOPED_TRACE(std::string(1, c.pattern) + " against '" + level + "'");
            const bool expected = std::string(c.satisfiedBy).find(level) != std::string::npos;
            EXPECT_EQ(match_tile(c.pattern, level), expected ? 1 : 0);
        }
    }
    EXPECT_EQ(match_tile('a', 'a'), 1);
}

TEST_F(Matcher, FindsThePatternInAnyOrientation) {
    use_pattern({"$.", "# "});
    EXPECT_EQ(match({"#####", "#@  #", "# $.#", "# # #", "#####"}), 1);
    // The mirror image: the goal above the box and the wall to its left.
    EXPECT_EQ(match({"#####", "#@ .#", "# #$#", "#   #", "#####"}), 1);
    EXPECT_EQ(match({"#####", "#@ .#", "# $ #", "#####"}), 0);
}

TEST_F(Matcher, IgnoredSpacesAreNeitherMatchesNorMismatches) {
    use_pattern({"$ $"});
    EXPECT_EQ(match({"$#$"}), 1);
    EXPECT_EQ(matchedCount, 2);
    searchOptions.IgnoreSpace = 0;
    use_pattern({"$ $"});
    EXPECT_EQ(totalNumOfTiles, 3);
    EXPECT_EQ(match({"$#$"}), 0);
    EXPECT_EQ(match({"#$ $#"}), 1);
    EXPECT_EQ(matchedCount, 3);
}

TEST_F(Matcher, PercentageAllowsMismatchesAndCountsTheAcceptedPlacement) {
    use_pattern({"####"}, 75);
    EXPECT_EQ(match({"  ", "## #"}), 1);
    EXPECT_EQ(matchedCount, 3);
    EXPECT_EQ(match({"#  #"}), 0);
    // Threshold search stops as soon as enough cells matched.
    searchOptions.Threshold = 1;
    EXPECT_EQ(match({"####"}), 1);
    EXPECT_EQ(matchedCount, 3);
}

TEST_F(Matcher, SmallLevelsAreRejectedByArea) {
    use_pattern({"##", "##", "##"});
    // Six cells required, four in the level: no comparison at all.
    matchedCount = -1;
    EXPECT_EQ(match({"##", "##"}), 0);
    EXPECT_EQ(matchedCount, -1);
}

TEST_F(Matcher, LargerPatternsAreComparedOnTheOverlap) {
    // A pattern wider than the level is compared on windows of the level's width, which match
    // only when their cells alone reach the requirement.
    use_pattern({"#$$#"}, 50);
    EXPECT_EQ(match({"$$", "  "}), 1);
    EXPECT_EQ(matchedCount, 2);
    use_pattern({"#$$#"}, 100);
    EXPECT_EQ(match({"$$", "  "}), 0);
}

TEST_F(Matcher, FirstMatchingPlacementOfTheFirstMatchingVariantCounts) {
    use_pattern({"#A"}, 50);
    // Variant 0 at offset (0, 0) matches with one cell; later placements are not looked at.
    EXPECT_EQ(match({"# ", "##"}), 1);
    EXPECT_EQ(matchedCount, 1);
}

TEST_F(Matcher, SpacesOnlyPatternMatchesEverything) {
    use_pattern({"   "});
    EXPECT_EQ(totalNumOfTiles, 0);
    EXPECT_EQ(match({"#"}), 1);
    EXPECT_EQ(matchedCount, 0);
}

TEST_F(Matcher, EqualSizeIsOnePlacementPerVariant) {
    use_pattern({"#@", "$."});
    EXPECT_EQ(match({".$", "@#"}), 1);
    EXPECT_EQ(match({"#@", ".$"}), 0);
}
