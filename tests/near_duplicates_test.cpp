// near_duplicates_test.cpp: the near duplicates found with the blocking and the count filters
// are exactly those that comparing every pair with the matcher finds.
#include <gtest/gtest.h>

#include <atomic>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dupes/duplicate_groups.h"
#include "dupes/level_catalog.h"
#include "dupes/level_compare.h"
#include "dupes/near_duplicates.h"
#include "dupes/playable_form.h"
#include "grid/orientation.h"
#include "testing/test_support.h"

using Rows = std::vector<std::string>;

namespace {

// A random walled room with a player and as many goals as boxes.
Rows random_room(std::mt19937& random, int rows, int cols) {
    return random_walled_room(random, rows, cols, 5);
}

// `room` with a few cells changed: boxes moved, walls added or taken away inside, a row more.
Rows changed_room(std::mt19937& random, Rows room) {
    // Makes one to four attempts; some of them may change nothing, so a copy can stay equal to its
    // room.
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; i++) {
        // Stays inside the outer walls. The height is read anew on each pass because an earlier
        // change may have added a row.
        const std::size_t r = 1 + random() % (room.size() - 2);
        const std::size_t c = 1 + random() % (room[0].size() - 2);
        char& cell = room[r][c];
        switch (random() % 4) {
            case 0:
                // Swaps wall and floor only; a player, box or goal is left where it is.
                cell = cell == ' ' ? '#' : cell == '#' ? ' ' : cell;
                break;
            case 1:
                if (cell == ' ') {
                    // Moves the first box of the row into the chosen floor cell, so the number of
                    // boxes stays the same. The inner break leaves just this loop; a row without a
                    // box is unchanged.
                    for (char& other : room[r]) {
                        if (other == '$') {
                            other = ' ';
                            cell = '$';
                            break;
                        }
                    }
                }
                break;
            case 2:
                // The copy goes in above the original row and makes `cell` unusable, so the lines
                // below address the room by index.
                room.insert(room.begin() + static_cast<std::ptrdiff_t>(r), room[r]);
                // After the insertion room[r] is the new row. Player, boxes and goals are wiped
                // from it, so that the room does not gain a second player or extra boxes.
                std::replace(room[r].begin(), room[r].end(), '@', ' ');
                std::replace(room[r].begin(), room[r].end(), '$', ' ');
                std::replace(room[r].begin(), room[r].end(), '.', ' ');
                break;
            default:
                break;
        }
    }
    return room;
}

// A level as the comparison sees it, with the size and box count that decide which pairs are tried
// and which side is the pattern. The grid is owned and has to be freed by whoever holds the form.
struct Form {
    Level* grid;
    int64_t cells;
    int boxes;
};

// Reads one level from the catalog and lifts the player off its playable form, so that the
// player's position does not count as a difference.
Form form_of(const LevelCatalog& catalog, uint32_t index) {
    Level* read = catalog_grid(catalog, index);
    Form form;
    form.grid = playable_form(read);
    free_level(read);
    form.cells = static_cast<int64_t>(form.grid->rows) * form.grid->cols;
    form.boxes = 0;
    for (int64_t i = 0; i < form.cells; i++) {
        char& c = form.grid->cells[i];
        c = c == '@' ? ' ' : c == '+' ? '.' : c;
        // Counts boxes on floor and on goals alike, after the player has been replaced.
        form.boxes += c == '$' || c == '*';
    }
    return form;
}

// Follows parents up to the level that is its own parent. With parents {1, 2, 2}, level 0 leads to
// 1 and then to 2, so all three share root 2.
uint32_t root_of(std::vector<uint32_t>& parent, uint32_t x) {
    while (parent[x] != x) {
        x = parent[x];
    }
    return x;
}

// The sets of levels linked by pairs alike at `percentage`, trying every pair with box counts
// at most one apart in all eight orientations.
std::set<std::set<uint32_t>> every_pair_sets(const LevelCatalog& catalog,
                                             const DuplicateGroups& groups, int percentage) {
    // Position i belongs to the level uniqueFirsts[i]. The linking below works on these positions
    // and turns them back into catalog numbers at the end.
    std::vector<Form> forms;
    for (uint32_t index : groups.uniqueFirsts) {
        forms.push_back(form_of(catalog, index));
    }
    std::vector<uint32_t> parent(forms.size());
    // Each level starts as its own root, that is, as a set of one.
    std::iota(parent.begin(), parent.end(), 0u);
    for (uint32_t a = 0; a < forms.size(); a++) {
        for (uint32_t b = a + 1; b < forms.size(); b++) {
            // Levels with 3 and 5 boxes are never compared directly, though a level with 4 may
            // still link them.
            if (std::abs(forms[a].boxes - forms[b].boxes) > 1) {
                continue;
            }
            // The larger is the pattern; of equal size the first read (a).
            const bool aIsPattern = forms[a].cells >= forms[b].cells;
            CompiledPattern pattern =
                whole_level_pattern(forms[aIsPattern ? a : b].grid, percentage);
            LevelComparison comparison;
            if (compare_levels(pattern, forms[aIsPattern ? b : a].grid, 0xFF, &comparison)) {
                // Joins the whole sets of both levels by their roots. If they are joined already,
                // the root is simply set to itself.
                parent[root_of(parent, a)] = root_of(parent, b);
            }
        }
    }
    std::vector<std::set<uint32_t>> byRoot(forms.size());
    for (uint32_t i = 0; i < forms.size(); i++) {
        byRoot[root_of(parent, i)].insert(groups.uniqueFirsts[i]);
        // Freed here and not earlier, because the pair loop needs each grid again and again.
        free_level(forms[i].grid);
    }
    std::set<std::set<uint32_t>> sets;
    for (const std::set<uint32_t>& members : byRoot) {
        // A level linked to no other is not a group.
        if (members.size() >= 2) {
            sets.insert(members);
        }
    }
    return sets;
}

}  // namespace

// Compares the sets found with filters against those from trying the pairs one by one, on 72
// levels: 12 random rooms with six versions each.
TEST(NearDuplicates, FiltersLoseNoPairTheMatcherWouldFind) {
    std::mt19937 random(17);
    std::string collection;
    for (int base = 0; base < 12; base++) {
        // Sizes run from 6 to 9 rows and 7 to 11 columns, so the rooms differ in area as well as
        // in content.
        const Rows room = random_room(random, 6 + base % 4, 7 + base % 5);
        for (int copy = 0; copy < 6; copy++) {
            Rows rows = copy == 0 ? room : changed_room(random, room);
            // Versions 1, 3 and 5 are also turned or mirrored, so a search that tried one
            // orientation would miss them.
            if (copy % 2 == 1) {
                Level* level = level_from_rows(rows);
                Level* turned = oriented_level(level, copy % orientationCount);
                rows = level_rows(turned);
                // The rows were copied out above, so both grids can go.
                free_level(turned);
                free_level(level);
            }
            for (const std::string& row : rows) {
                collection += row + "\n";
            }
            // The blank line separates this level from the next.
            collection += "\n";
        }
    }
    const std::string folder = make_temp_folder();
    write_file(folder + "/random.txt", collection);
    LevelCatalog catalog;
    build_catalog(nullptr, folder, catalog, [](const std::string&) {});

    for (int percentage : {75, 85, 93}) {
        SCOPED_TRACE(percentage);
        // Grouped afresh for each percentage, because the search adds its groups to this object
        // and those of the last round would be counted again.
        DuplicateGroups groups = group_identical_levels(catalog);
        // Groups from this position on are the near duplicates; those before it come from
        // identical levels.
        const std::size_t identityGroups = groups.groups.size();
        find_near_duplicates(catalog, percentage, groups);
        std::set<std::set<uint32_t>> found;
        for (std::size_t g = identityGroups; g < groups.groups.size(); g++) {
            std::set<uint32_t> members;
            for (const GroupMember& member : groups.groups[g].members) {
                members.insert(member.level);
            }
            found.insert(members);
        }
        const std::set<std::set<uint32_t>> expected = every_pair_sets(catalog, groups, percentage);
        // Guards against a test that passes because both sides found nothing.
        EXPECT_FALSE(expected.empty());
        // Sets of sets are compared, so the order of groups and members does not matter.
        EXPECT_EQ(found, expected);
    }
}

// More pairs than a run keeps, or a stop: no near-duplicate group at all, and the outcome says
// why; the groups of the other tiers stay.
TEST(NearDuplicates, TooManyPairsOrAStopMakeNoGroup) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt",
               "##########\n#@ $  .  #\n#  $  .  #\n#        #\n##########\n\n"
               "##########\n#@  $ .  #\n#  $  .  #\n#        #\n##########\n\n"
               "##########\n#@  $ .  #\n#   $ .  #\n#        #\n##########\n");
    LevelCatalog catalog;
    build_catalog(nullptr, folder, catalog, [](const std::string&) {});
    DuplicateGroups groups = group_identical_levels(catalog);
    // At 95 percent there are two pairs, first with second and second with third, which is one
    // more than the limit of 1 given here.
    NearSearchOutcome outcome = find_near_duplicates(catalog, 95, groups, nullptr, 1);
    EXPECT_TRUE(outcome.tooManyPairs);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_TRUE(groups.groups.empty());
    // The request is set before the search begins, so it must end without adding a group.
    const std::atomic<int> stop{1};
    outcome = find_near_duplicates(catalog, 95, groups, &stop);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_TRUE(groups.groups.empty());
    // The same object can be used again because the two failed runs left it empty. Two pairs just
    // fit a limit of 2, and they chain the three levels into one group.
    outcome = find_near_duplicates(catalog, 95, groups, nullptr, 2);
    EXPECT_FALSE(outcome.tooManyPairs);
    EXPECT_EQ(groups.groups.size(), 1u);
}

TEST(NearDuplicates, EachMemberIsLinkedToAnEarlierOneWithItsDifferences) {
    const std::string folder = make_temp_folder();
    // The second differs from the first by one box, the third from the second by one more; the
    // third is less alike to the first than the percentage asks, and joins through the second.
    write_file(folder + "/a.txt",
               "##########\n#@ $  .  #\n#  $  .  #\n#        #\n##########\n\n"
               "##########\n#@  $ .  #\n#  $  .  #\n#        #\n##########\n\n"
               "##########\n#@  $ .  #\n#   $ .  #\n#        #\n##########\n");
    LevelCatalog catalog;
    build_catalog(nullptr, folder, catalog, [](const std::string&) {});
    DuplicateGroups groups = group_identical_levels(catalog);
    // Each level has 50 cells and a moved box changes two, so neighbours agree in 48 cells, or 96
    // percent. The first and third differ in four cells, 92 percent, and are too far apart for a
    // direct link.
    find_near_duplicates(catalog, 95, groups);
    ASSERT_EQ(groups.groups.size(), 1u);
    const DuplicateGroup& group = groups.groups[0];
    ASSERT_EQ(group.members.size(), 3u);
    EXPECT_EQ(group.members[0].level, 0u);
    // The first member has no earlier one to be linked to, which is shown as -1.
    EXPECT_EQ(group.members[0].partner, -1);
    EXPECT_EQ(group.members[1].level, 1u);
    EXPECT_EQ(group.members[1].partner, 0);
    EXPECT_EQ(group.members[2].level, 2u);
    // The link goes to the second level, the one it matches, not to the first of the group.
    EXPECT_EQ(group.members[2].partner, 1);
    EXPECT_DOUBLE_EQ(group.members[2].percentage, 96.0);
    ASSERT_EQ(group.members[2].differences.size(), 2u);
    // The box in row 2 moved from column 3 to column 4, so the first difference is the cell it
    // left: floor in this level, a box in its partner. Rows and columns count from 0.
    const CellDifference& cell = group.members[2].differences[0];
    EXPECT_EQ(cell.row, 2);
    EXPECT_EQ(cell.col, 3);
    EXPECT_EQ(cell.here, ' ');
    EXPECT_EQ(cell.there, '$');
}
