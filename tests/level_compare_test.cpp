// level_compare_test.cpp: whole-level comparison through the matcher, in the eight orientations,
// with the cells that differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dupes/level_compare.h"
#include "grid/orientation.h"
#include "match/compiled_pattern.h"
#include "testing/test_support.h"

using Rows = std::vector<std::string>;

namespace {

const Rows room = {"########",  //
                   "#  .   #",  //
                   "# $$ . #",  //
                   "#   .$ #",  //
                   "########"};

struct Outcome {
    bool alike;
    LevelComparison comparison;
};

Outcome compare(const Rows& pattern, const Rows& level, int percentage, unsigned mask = 0xFF) {
    Level* patternLevel = level_from_rows(pattern);
    Level* levelLevel = level_from_rows(level);
    CompiledPattern compiled = whole_level_pattern(patternLevel, percentage);
    Outcome outcome;
    outcome.alike = compare_levels(compiled, levelLevel, mask, &outcome.comparison);
    // The orientations left out are back in place.
    for (const LevelPtr& variant : compiled.patternVariants) {
        EXPECT_NE(variant, nullptr);
    }
    free_level(levelLevel);
    free_level(patternLevel);
    return outcome;
}

}  // namespace

TEST(LevelCompare, CountsEveryCellAndNamesTheOnesThatDiffer) {
    Rows moved = room;
    moved[2] = "# $ $. #";
    // 40 cells, 2 differ: 95 per cent.
    const Outcome at95 = compare(room, moved, 95);
    ASSERT_TRUE(at95.alike);
    EXPECT_DOUBLE_EQ(at95.comparison.percentage, 95.0);
    EXPECT_EQ(at95.comparison.orientation, 0);
    ASSERT_EQ(at95.comparison.differences.size(), 2u);
    const ComparedCell& first = at95.comparison.differences[0];
    EXPECT_EQ(first.patternRow, 2);
    EXPECT_EQ(first.patternCol, 3);
    EXPECT_EQ(first.levelRow, 2);
    EXPECT_EQ(first.levelCol, 3);
    EXPECT_EQ(first.patternCell, '$');
    EXPECT_EQ(first.levelCell, ' ');
    EXPECT_FALSE(compare(room, moved, 96).alike);
}

TEST(LevelCompare, KnowsTheOrientationOfEachOfTheMatchersVariants) {
    Level* grid = level_from_rows({"abc", "def"});
    CompiledPattern pattern;
    pattern.currentPattern.reset(allocate_and_copy_level(grid));
    make_pattern_variants(pattern);
    for (int variant = 0; variant < 8; variant++) {
        SCOPED_TRACE(variant);
        Level* turned = oriented_level(grid, variant);
        EXPECT_EQ(level_rows(turned), level_rows(pattern.patternVariants[variant].get()));
        free_level(turned);
    }
    free_level(grid);
}

TEST(LevelCompare, FindsTheOrientationAndPlacesTheDifferencesInTheUnturnedPattern) {
    Level* level = level_from_rows(room);
    for (int orientation = 0; orientation < orientationCount; orientation++) {
        SCOPED_TRACE(orientation);
        Level* turned = oriented_level(level, orientation);
        Rows turnedRows = level_rows(turned);
        free_level(turned);
        const Outcome same = compare(room, turnedRows, 99);
        ASSERT_TRUE(same.alike);
        EXPECT_DOUBLE_EQ(same.comparison.percentage, 100.0);
        EXPECT_TRUE(same.comparison.differences.empty());
        // The room has no symmetry: only its own orientation gives every cell.
        EXPECT_EQ(same.comparison.orientation, orientation);

        // A goal added at (1, 1) of the room shows at (1, 1) of the pattern, wherever the
        // turned level has it.
        Rows changed = room;
        changed[1][1] = '.';
        Level* changedLevel = level_from_rows(changed);
        Level* changedTurned = oriented_level(changedLevel, orientation);
        const Outcome one = compare(room, level_rows(changedTurned), 90);
        free_level(changedTurned);
        free_level(changedLevel);
        ASSERT_TRUE(one.alike);
        ASSERT_EQ(one.comparison.differences.size(), 1u);
        EXPECT_EQ(one.comparison.differences[0].patternRow, 1);
        EXPECT_EQ(one.comparison.differences[0].patternCol, 1);
        EXPECT_EQ(one.comparison.differences[0].levelCell, '.');
    }
    free_level(level);
    // Orientations left out of the mask are not tried.
    EXPECT_FALSE(
        compare(room, {"########", "# .   .#", "# $ $$ #", "#   .  #", "########"}, 99, 0xFE)
            .alike);
}

TEST(LevelCompare, ALevelOfAnotherSizeIsComparedOnTheOverlap) {
    Rows shorter = {"########", "#  .   #", "# $$ . #", "########"};
    // The room's 40 cells over 32: its first three rows match, and of its fourth only the two
    // walls at the ends.
    const Outcome outcome = compare(room, shorter, 65);
    ASSERT_TRUE(outcome.alike);
    EXPECT_DOUBLE_EQ(outcome.comparison.percentage, 26.0 / 40.0 * 100.0);
    EXPECT_EQ(outcome.comparison.differences.size(), 6u);
    EXPECT_FALSE(compare(room, shorter, 66).alike);
}
