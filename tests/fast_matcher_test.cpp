// fast_matcher_test.cpp: the fast matcher gives match_level's answer, and on a match the same
// orientation, placement and matchedCount, on chosen odd cases and on many random ones.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/options.h"
#include "core_test.h"
#include "match/fast_matcher.h"
#include "match/matcher.h"

namespace {

// One set of boards for every comparison, as a search reuses its boards from level to level.
LevelBoards boards;

// The matching options that vary from case to case; expect_same_match copies them into the global
// searchOptions.
struct Rules {
    int percentage;
    bool ignoreSpace;
    bool threshold;
};

// Builds the trace shown with a failure, enough to rebuild the case by hand. The brackets make
// leading and trailing spaces visible.
std::string describe(const Rows& pattern, const Rows& level, const Rules& rules) {
    std::string text = "pattern";
    for (const std::string& row : pattern) {
        text += " [" + row + "]";
    }
    text += " level";
    for (const std::string& row : level) {
        text += " [" + row + "]";
    }
    return text + " at " + std::to_string(rules.percentage) + "%" +
           (rules.ignoreSpace ? "" : ", spaces compared") + (rules.threshold ? ", threshold" : "");
}

// Matches `level` with both matchers and compares what they say.
void expect_same_match(const Rows& patternRows, const Rows& levelRows, const Rules& rules) {
    SCOPED_TRACE(describe(patternRows, levelRows, rules));
    searchOptions.MatchPercentage = rules.percentage;
    searchOptions.IgnoreSpace = rules.ignoreSpace ? 1 : 0;
    searchOptions.Threshold = rules.threshold ? 1 : 0;
    // The pattern takes its thresholds and flags from the options when it is built, so they must
    // be set before this line.
    const CompiledPattern pattern = pattern_from_rows(patternRows, searchOptions);
    ASSERT_TRUE(pattern.fast.ready);
    const LevelPtr level(level_from_rows(levelRows));
    MatchResult literal;
    MatchResult fast;
    const bool literalFound = match_level(pattern, level.get(), &literal);
    // match_level is the yardstick. Both matchers get the same compiled pattern and level, and the
    // shared boards still hold what the previous comparison left, so stale contents would show up
    // as a difference.
    ASSERT_EQ(match_level_fast(pattern, level.get(), &fast, boards), literalFound);
    // The results are compared just for a match. Equal placements matter because several may
    // qualify: both matchers must try them in the same order and settle on the same one.
    if (literalFound) {
        EXPECT_EQ(fast.matchedCount, literal.matchedCount);
        EXPECT_EQ(fast.variant, literal.variant);
        EXPECT_EQ(fast.levelRow, literal.levelRow);
        EXPECT_EQ(fast.levelCol, literal.levelCol);
        EXPECT_EQ(fast.rows, literal.rows);
        EXPECT_EQ(fast.cols, literal.cols);
        EXPECT_EQ(fast.patternRow, literal.patternRow);
        EXPECT_EQ(fast.patternCol, literal.patternCol);
    }
}

// Takes over the resets of CoreTest, needed because the comparisons overwrite the global options.
class FastMatcherTest : public CoreTest {};

TEST_F(FastMatcherTest, OddCasesAgreeWithTheLiteralMatcher) {
    const Rows room = {"#######", "#@ $ .#", "# #*# #", "#.  $ #", "#######"};
    // The box and goal stand in columns 100 and 101 of 142, well past the first 64.
    const std::string wideRow = std::string(100, ' ') + "$." + std::string(40, ' ');
    struct Case {
        const char* name;
        Rows pattern;
        Rows level;
        Rules rules;
    };
    // The two cases with the 3 x 3 ring sit on either side of a limit. The ring has 8 non-space
    // cells, and a level two rows high can cover at most 5 of them. At 75 per cent 6 are required,
    // so nothing fits; at 62 per cent 4.96 are, so 5 suffice. Likewise 120 per cent of three cells
    // asks for 3.6, which cannot be reached, and 0 per cent is met without a single matching cell.
    const Case cases[] = {
        {"exact match, first placement wins", {"#$", "# "}, room, {100, true, false}},
        {"a later orientation", {"$", "#"}, room, {100, true, false}},
        {"pattern larger than the level",
         {"#####", "#   #", "#   #", "#####"},
         {"###", "#@#", "###"},
         {50, true, false}},
        {"pattern wider but shorter", {"#@ $ .#########"}, room, {40, true, false}},
        {"level shorter than the pattern, no window holds enough",
         {"###", "# #", "###"},
         {"##########", "##########"},
         {75, true, false}},
        {"level shorter than the pattern, a window just holds enough",
         {"###", "# #", "###"},
         {"##########", "##########"},
         {62, true, false}},
        {"pattern taller but narrower",
         {"#", "@", " ", "#", "#", "#", "#"},
         room,
         {50, false, false}},
        {"threshold stops at the first sufficient count", {"####", "#@ $"}, room, {60, true, true}},
        {"percentage with ignored spaces", {"# $ .", "# # *"}, room, {70, true, false}},
        {"spaces compared", {"@ $", "# #"}, room, {100, false, false}},
        {"wildcards", {"AP", "WB", "XG", "O "}, room, {75, true, false}},
        {"only spaces", {"   ", "   "}, room, {100, true, false}},
        {"only spaces compared", {"   "}, room, {100, false, false}},
        {"level smaller than required", {"######"}, {"#"}, {100, true, false}},
        {"odd characters in the level", {"x#"}, {"#x#", "#@#"}, {100, true, false}},
        {"a wildcard letter in the level", {"A"}, {"#A#"}, {100, true, false}},
        {"a level wider than 64 columns",
         {"$."},
         {std::string(142, '#'), wideRow},
         {100, true, false}},
        {"wide level at a percentage",
         {"$.#", "  #"},
         {std::string(142, '#'), wideRow},
         {67, true, false}},
        {"more than 32 distinct characters",
         {"0123456789abcdefghijklmnopqrstuvwxyz", "#$.*@+ 0123456789abcdefghijklmnopqrs"},
         {std::string(3, '#') + "0123456789abcdefghijklmnopqrstuvwxyz",
          std::string(3, '#') + "#$.*@+ 0123456789abcdefghijklmnopqrs#"},
         {100, true, false}},
        {"percentage above 100", {"#$#"}, room, {120, true, false}},
        {"percentage 0", {"@@@"}, room, {0, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_same_match(c.pattern, c.level, c.rules);
    }
}

// Makes a grid of 1 to maxRows by 1 to maxCols, so it is never empty. A character repeated in
// `cells` is drawn more often: in " ##$." a wall has two chances in five. `cells` must not be
// empty, as its size is the divisor.
Rows random_grid(std::mt19937& random, const std::string& cells, int maxRows, int maxCols) {
    const int rows = 1 + static_cast<int>(random() % static_cast<unsigned>(maxRows));
    const int cols = 1 + static_cast<int>(random() % static_cast<unsigned>(maxCols));
    Rows grid(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), ' '));
    for (std::string& row : grid) {
        for (char& cell : row) {
            cell = cells[random() % cells.size()];
        }
    }
    return grid;
}

TEST_F(FastMatcherTest, RandomPatternsAndLevelsAgreeWithTheLiteralMatcher) {
    // A fixed seed with mt19937 and plain remainders gives the same cases on any platform, so a
    // failure can be repeated. The standard distributions may differ between libraries.
    std::mt19937 random(20261216);
    // 100 stands here twice to be drawn twice as often. The remainder by 11 below must follow the
    // length of this list.
    const int percentages[] = {100, 100, 95, 90, 80, 67, 60, 50, 33, 1, 0};
    for (int i = 0; i < 3000; i++) {
        // Few kinds of cells in the levels, so that patterns do match.
        const std::string levelCells = i % 7 == 0 ? " #$.*@+x" : " ##$.";
        // The switches run in steps of 7, 5 and 3, which share no factor, so every combination of
        // them comes up within 105 rounds. Round 0 has all three on.
        const int levelWidth = i % 5 == 0 ? 140 : 12;
        const Rows level = random_grid(random, levelCells, 10, levelWidth);
        const Rows pattern = random_grid(random, i % 3 == 0 ? " #$.*@+APBGOWXx" : " #$.", 4, 4);
        // Braces evaluate from left to right, which keeps the order of the three draws fixed.
        // Spaces are ignored in about two rounds of three, and the threshold is on in about one of
        // three.
        const Rules rules = {percentages[random() % 11], random() % 3 != 0, random() % 3 == 0};
        expect_same_match(pattern, level, rules);
        // A failed ASSERT leaves expect_same_match but not this loop, so the loop has to stop
        // itself. Failed EXPECTs let it go on.
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
