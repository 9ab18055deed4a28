// duplicate_groups_test.cpp: copies of a level land in the group of their original at the tier
// their difference calls for.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dupes/duplicate_groups.h"
#include "dupes/level_catalog.h"
#include "dupes/near_duplicates.h"
#include "grid/orientation.h"
#include "testing/test_support.h"

using Rows = std::vector<std::string>;

namespace {

// The level from which the copies in the first test are made. It is 8 x 10 and lacks symmetry, so
// its turns and mirror images all have different text, and it has floor beside the man and a box
// for the variations. Rows and columns count from 0 in the edits below.
const Rows original = {"  ########",  //
                       "  #   #  #",  //
                       "  # $   .#",  //
                       "### ##$# #",  //
                       "#  .  @  #",  //
                       "# $ #. # #",  //
                       "#   ##   #",  //
                       "##########"};

// Ends each row, the last included, with lineEnd, so that one grid can be saved with any of the
// three line endings.
std::string text_of(const Rows& rows, const char* lineEnd) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + lineEnd;
    }
    return text;
}

// Goes through a Level and back to rows. Both levels belong to this function, and the rows are
// taken out before either is freed.
Rows turned(const Rows& rows, int orientation) {
    Level* level = level_from_rows(rows);
    Level* result = oriented_level(level, orientation);
    Rows turnedRows = level_rows(result);
    free_level(result);
    free_level(level);
    return turnedRows;
}

// "file#level" for each member of a group.
std::set<std::string> members_of(const LevelCatalog& catalog, const DuplicateGroup& group) {
    std::set<std::string> names;
    for (const GroupMember& member : group.members) {
        // member.level is an index into the catalog's levels, and level.file one into its files.
        const CatalogLevel& level = catalog.levels[member.level];
        const std::string& path = catalog.files[level.file];
        // Cuts off the temporary folder, whose name changes from run to run. Without a slash rfind
        // gives npos, and npos + 1 is 0, so the whole path remains.
        names.insert(path.substr(path.rfind('/') + 1) + "#" + std::to_string(level.levelNumber));
    }
    return names;
}

// Returns the first group that lists the level, or null if there is none. A level that stands for
// its group is listed again at a higher tier, so the tests ask by members that are in one group
// and check the tier. The pointer leads into groups.groups and may not outlive a change to that
// list.
const DuplicateGroup* group_with(const LevelCatalog& catalog, const DuplicateGroups& groups,
                                 const std::string& name) {
    for (const DuplicateGroup& group : groups.groups) {
        if (members_of(catalog, group).count(name) != 0) {
            return &group;
        }
    }
    return nullptr;
}

}  // namespace

TEST(DuplicateGroups, CopiesLandWithTheirOriginalAtTheirTier) {
    const std::string folder = make_temp_folder();
    Rows walled = {"###############", "###          ##"};
    for (const std::string& row : original) {
        // Places the original inside a larger walled rectangle, three columns in. The extra walls
        // and the space between them change the text but not the Exact-Id.
        walled.push_back("## " + row + " #");
    }
    walled.push_back("#  ##  ####   #");
    walled.push_back("###############");
    Rows manMoved = original;
    // Moves the man from column 6 to column 8 across free floor. That changes the Exact-Id, but
    // the Unique-Id stays the same.
    manMoved[4] = "#  .    @#";
    Rows boxMoved = original;
    // Moves the box from column 4 to column 3, so two cells differ and no identical tier applies.
    boxMoved[2] = "  #$    .#";
    Rows twoMen = original;
    // A second man makes this level invalid; it is read and counted but joins no group.
    twoMen[6] = "#  @##   #";

    std::string collection = text_of(original, "\n") + "\n";
    // Starts at 1 because orientation 0 is the original itself and would add a fourth copy with
    // the same text.
    for (int orientation = 1; orientation < orientationCount; orientation++) {
        collection += text_of(turned(original, orientation), "\n") + "\n";
    }
    // The order fixes the names used below: the original is a.txt#1, its orientations #2 to #8,
    // the walled copy #9, the moved man #10, the moved box #11 and the invalid level #12.
    collection += text_of(walled, "\n") + "\n" + text_of(manMoved, "\n") + "\n" +
                  text_of(boxMoved, "\n") + "\n" + text_of(twoMen, "\n");
    write_file(folder + "/a.txt", collection);
    write_file(folder + "/crlf.sok", "; saved elsewhere\r\n" + text_of(original, "\r\n"));
    write_file(folder + "/cr.xsb", text_of(original, "\r"));

    LevelCatalog catalog;
    const WalkOutcome walk = build_catalog(nullptr, folder, catalog, [](const std::string&) {});
    ASSERT_TRUE(walk.complete);
    // Twelve levels in a.txt and one in each of the other two files.
    EXPECT_EQ(catalog.levelsRead, 14);
    EXPECT_EQ(catalog.invalidLevels, 1);
    DuplicateGroups groups = group_identical_levels(catalog);

    const TierCounts counts = count_tiers(groups);
    EXPECT_EQ(counts.groups[tierSameText], 1);
    EXPECT_EQ(counts.groups[tierSameExactId], 1);
    EXPECT_EQ(counts.groups[tierSameUniqueId], 1);
    EXPECT_EQ(counts.groups[tierNear], 0);

    const std::set<std::string> sameText = {"a.txt#1", "crlf.sok#1", "cr.xsb#1"};
    const DuplicateGroup* text = group_with(catalog, groups, "crlf.sok#1");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->tier, tierSameText);
    EXPECT_EQ(members_of(catalog, *text), sameText);

    // The higher tiers list the first read of the three copies for all of them.
    const DuplicateGroup* exact = group_with(catalog, groups, "a.txt#9");
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact->tier, tierSameExactId);
    ASSERT_EQ(exact->members.size(), 2u);
    const std::set<std::string> exactMembers = members_of(catalog, *exact);
    EXPECT_EQ(exactMembers.count("a.txt#9"), 1u);
    const GroupMember& standIn = exact->members[exact->members[0].standsFor >= 0 ? 0 : 1];
    EXPECT_EQ(&groups.groups[static_cast<std::size_t>(standIn.standsFor)], text);

    const DuplicateGroup* unique = group_with(catalog, groups, "a.txt#10");
    ASSERT_NE(unique, nullptr);
    EXPECT_EQ(unique->tier, tierSameUniqueId);
    std::set<std::string> expected = {"a.txt#2", "a.txt#3", "a.txt#4", "a.txt#5",
                                      "a.txt#6", "a.txt#7", "a.txt#8", "a.txt#10"};
    std::set<std::string> found = members_of(catalog, *unique);
    EXPECT_EQ(found.size(), 9u);
    for (const std::string& name : expected) {
        EXPECT_EQ(found.count(name), 1u) << name;
    }
    EXPECT_EQ(group_with(catalog, groups, "a.txt#11"), nullptr);

    // The copy with one box moved is a near duplicate at 95 per cent.
    find_near_duplicates(catalog, 95, groups);
    const DuplicateGroup* near = group_with(catalog, groups, "a.txt#11");
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->tier, tierNear);
    ASSERT_EQ(near->members.size(), 2u);
    const GroupMember& moved = near->members[1];
    // The partner is a position in this group's member list, not a level number.
    EXPECT_EQ(moved.partner, 0);
    EXPECT_GE(moved.percentage, 95.0);
    EXPECT_EQ(moved.orientation, 0);
    ASSERT_EQ(moved.differences.size(), 2u);
    for (const CellDifference& cell : moved.differences) {
        // Here the cells count from 0, while the text report prints them from 1. In orientation 0
        // a cell has the same row and column in both members.
        EXPECT_EQ(cell.row, 2);
        EXPECT_EQ(cell.partnerRow, 2);
        EXPECT_EQ(cell.col, cell.partnerCol);
        // Column 3 holds the box in the moved copy and column 4 holds it in the partner.
        EXPECT_EQ(cell.here, cell.col == 3 ? '$' : ' ');
        EXPECT_EQ(cell.there, cell.col == 3 ? ' ' : '$');
    }
    EXPECT_EQ(count_tiers(groups).groups[tierNear], 1);
}

TEST(DuplicateGroups, DuplicatesCountTheLevelsBeyondTheFirstOfEachGroup) {
    const std::string folder = make_temp_folder();
    const std::string room = "#####\n#@$.#\n#####\n\n";
    const std::string turned = "###\n#@#\n#$#\n#.#\n###\n\n";
    const std::string other = "######\n#@$ .#\n######\n\n";
    // The catalog indexes are 0 to 2 for the three rooms, 3 for the turned room and 4 for the
    // other level.
    write_file(folder + "/a.txt", room + room + room + turned + other);
    LevelCatalog catalog;
    build_catalog(nullptr, folder, catalog, [](const std::string&) {});
    const DuplicateGroups groups = group_identical_levels(catalog);
    const TierCounts counts = count_tiers(groups);
    EXPECT_EQ(counts.groups[tierSameText], 1);
    // Three equal texts give 2 duplicates. The Unique-Id group has the first room and the turned
    // one, so it gives 1 more, not 3: the copies are not counted twice. Five levels less 3
    // duplicates leave the two of uniqueFirsts.
    EXPECT_EQ(counts.duplicates[tierSameText], 2);
    EXPECT_EQ(counts.groups[tierSameUniqueId], 1);
    EXPECT_EQ(counts.duplicates[tierSameUniqueId], 1);
    // One level per Unique-Id, in reading order: the room (standing for both groups) and the
    // other.
    ASSERT_EQ(groups.uniqueFirsts.size(), 2u);
    EXPECT_EQ(groups.uniqueFirsts[0], 0u);
    EXPECT_EQ(groups.uniqueFirsts[1], 4u);
    // The room is first in two groups, and the one of the higher tier is recorded.
    EXPECT_EQ(groups.groups[static_cast<std::size_t>(groups.uniqueFirstGroups[0])].tier,
              tierSameUniqueId);
    // The other level is in no group, which is marked by -1.
    EXPECT_EQ(groups.uniqueFirstGroups[1], -1);
}
