// matcher_test.cpp: wildcard cells, placements, orientations, ignored spaces, the matching
// percentage and threshold search.
#include <gtest/gtest.h>

#include <atomic>

#include "base/options.h"
#include "core_test.h"
#include "match/fast_matcher.h"
#include "match/matcher.h"

class MatcherTest : public CoreTest {
protected:
    // Makes `rows` the pattern of the coming search, as the readers and Begin Search do.
    void use_pattern(const Rows& rows, int percentage = 100) {
        searchOptions.MatchPercentage = percentage;
        pattern_ = pattern_from_rows(rows, searchOptions);
    }
    bool match(const Rows& rows) {
        const LevelPtr level(level_from_rows(rows));
        return match_level(pattern_, level.get(), &result_);
    }

    CompiledPattern pattern_;
    // What the matcher wrote of its last placement.
    MatchResult result_;
};

TEST(MatchTileTest, WildcardSets) {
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
            EXPECT_EQ(match_tile(c.pattern, level), expected);
        }
    }
    EXPECT_TRUE(match_tile('a', 'a'));
}

TEST_F(MatcherTest, FindsThePatternInAnyOrientation) {
    use_pattern({"$.", "# "});
    EXPECT_TRUE(match({"#####", "#@  #", "# $.#", "# # #", "#####"}));
    // The mirror image: the goal above the box and the wall to its left.
    EXPECT_TRUE(match({"#####", "#@ .#", "# #$#", "#   #", "#####"}));
    EXPECT_FALSE(match({"#####", "#@ .#", "# $ #", "#####"}));
}

TEST_F(MatcherTest, IgnoredSpacesAreNeitherMatchesNorMismatches) {
    use_pattern({"$ $"});
    EXPECT_TRUE(match({"$#$"}));
    EXPECT_EQ(result_.matchedCount, 2);
    searchOptions.IgnoreSpace = 0;
    use_pattern({"$ $"});
    EXPECT_EQ(pattern_.countedCells, 3);
    EXPECT_FALSE(match({"$#$"}));
    EXPECT_TRUE(match({"#$ $#"}));
    EXPECT_EQ(result_.matchedCount, 3);
}

TEST_F(MatcherTest, PercentageAllowsMismatchesAndCountsTheAcceptedPlacement) {
    use_pattern({"####"}, 75);
    EXPECT_TRUE(match({"  ", "## #"}));
    EXPECT_EQ(result_.matchedCount, 3);
    EXPECT_FALSE(match({"#  #"}));
    // Threshold search stops as soon as enough cells matched.
    searchOptions.Threshold = 1;
    use_pattern({"####"}, 75);
    EXPECT_TRUE(match({"####"}));
    EXPECT_EQ(result_.matchedCount, 3);
}

TEST_F(MatcherTest, SmallLevelsAreRejectedByArea) {
    use_pattern({"##", "##", "##"});
    // Six cells required, four in the level: no comparison at all.
    result_.matchedCount = -1;
    EXPECT_FALSE(match({"##", "##"}));
    EXPECT_EQ(result_.matchedCount, -1);
}

TEST_F(MatcherTest, LargerPatternsAreComparedOnTheOverlap) {
    // A pattern wider than the level is compared on windows of the level's width, which match
    // only when their cells alone reach the requirement.
    use_pattern({"#$$#"}, 50);
    EXPECT_TRUE(match({"$$", "  "}));
    EXPECT_EQ(result_.matchedCount, 2);
    use_pattern({"#$$#"}, 100);
    EXPECT_FALSE(match({"$$", "  "}));
}

TEST_F(MatcherTest, FirstMatchingPlacementOfTheFirstMatchingVariantCounts) {
    use_pattern({"#A"}, 50);
    // Variant 0 at offset (0, 0) matches with one cell; later placements are not looked at.
    EXPECT_TRUE(match({"# ", "##"}));
    EXPECT_EQ(result_.matchedCount, 1);
}

TEST_F(MatcherTest, SpacesOnlyPatternMatchesEverything) {
    use_pattern({"   "});
    EXPECT_EQ(pattern_.countedCells, 0);
    EXPECT_TRUE(match({"#"}));
    EXPECT_EQ(result_.matchedCount, 0);
}

TEST_F(MatcherTest, EqualSizeIsOnePlacementPerVariant) {
    use_pattern({"#@", "$."});
    EXPECT_TRUE(match({".$", "@#"}));
    EXPECT_FALSE(match({"#@", ".$"}));
}

// A stop request is looked at before every placement: the match ends with no, marked stopped,
// however large the level and the pattern.
TEST_F(MatcherTest, StopRequestEndsTheMatchMarkedStopped) {
    use_pattern({"@$."});
    std::atomic<int> stop{1};
    pattern_.stop = &stop;
    EXPECT_FALSE(match({"#####", "#@$.#", "#####"}));
    EXPECT_TRUE(result_.stopped);
    EXPECT_EQ(result_.matchedCount, 0);
    // The fast matcher looks at the same request.
    const LevelPtr level(level_from_rows({"#####", "#@$.#", "#####"}));
    result_ = MatchResult{};
    LevelBoards boards;
    EXPECT_FALSE(match_level_fast(pattern_, level.get(), &result_, boards));
    EXPECT_TRUE(result_.stopped);
    stop = 0;
    result_ = MatchResult{};
    EXPECT_TRUE(match({"#####", "#@$.#", "#####"}));
    EXPECT_FALSE(result_.stopped);
}
