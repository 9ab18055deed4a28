// level_catalog_test.cpp: the catalog keeps every valid level with its place, title, author and
// grid, and counts the invalid ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dupes/level_catalog.h"
#include "testing/test_support.h"

namespace {

// The catalog gives level `index` the identities of its own grid.
void expect_own_ids(const LevelCatalog& catalog, std::size_t index) {
    Level* grid = catalog_grid(catalog, index);
    IdScratch scratch;
    LevelIds own;
    ASSERT_TRUE(level_ids(grid, &own, scratch));
    free_level(grid);
    const LevelIds ids = catalog_ids(catalog, index);
    EXPECT_EQ(ids.text, own.text);
    EXPECT_EQ(ids.exact, own.exact);
    EXPECT_EQ(ids.unique, own.unique);
}

}  // namespace

TEST(LevelCatalog, KeepsPlacesTitlesAndAuthors) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt",
               "Title: the collection\n"
               "; First\n"
               "#####\n#@$.#\n#####\n"
               "Title: Narrow\nAuthor: Someone\n\n"
               "; Second\n"
               "######\n#@ $.#\n######\n"
               "\n"
               "; Third, invalid\n"
               "#####\n#@@.#\n#####\n"
               "title: after an invalid level\n"
               "#####\n#.$@#\n#####\n"
               "AUTHOR:   Another  \n");
    write_file(folder + "/notes.md", "#####\n#@$.#\n#####\n");
    std::vector<std::string> skipped;
    LevelCatalog catalog;
    const WalkOutcome walk = build_catalog(
        nullptr, folder, catalog, [&skipped](const std::string& what) { skipped.push_back(what); });
    EXPECT_TRUE(walk.complete);
    EXPECT_EQ(walk.files, 1);
    EXPECT_TRUE(skipped.empty());
    EXPECT_EQ(catalog.levelsRead, 4);
    EXPECT_EQ(catalog.invalidLevels, 1);
    ASSERT_EQ(catalog.levels.size(), 3u);

    struct Expected {
        int64_t levelNumber;
        int64_t firstLine;
        int64_t lastLine;
        const char* title;
        const char* author;
        std::vector<std::string> rows;
    };
    const Expected expected[] = {
        {1, 3, 5, "Narrow", "Someone", {"#####", "#@$.#", "#####"}},
        {2, 10, 12, "Second", "", {"######", "#@ $.#", "######"}},
        {4, 19, 21, "", "Another", {"#####", "#.$@#", "#####"}},
    };
    for (std::size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        const CatalogLevel& level = catalog.levels[i];
        EXPECT_EQ(catalog.files[level.file], folder + "/a.txt");
        EXPECT_EQ(level.levelNumber, expected[i].levelNumber);
        EXPECT_EQ(level.firstLine, expected[i].firstLine);
        EXPECT_EQ(level.lastLine, expected[i].lastLine);
        EXPECT_EQ(catalog_title(catalog, i), expected[i].title);
        EXPECT_EQ(catalog_author(catalog, i), expected[i].author);
        Level* grid = catalog_grid(catalog, i);
        EXPECT_EQ(level_rows(grid), expected[i].rows);
        free_level(grid);
    }
}

TEST(LevelCatalog, ARowErrorEndsTheWalkAsItEndsASearch) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt",
               "#####\n#@$.#\n#####\n\n####\n#\t@#\n####\n\n#####\n#@$.#\n#####\n");
    LevelCatalog catalog;
    const WalkOutcome walk = build_catalog(nullptr, folder, catalog, [](const std::string&) {});
    EXPECT_FALSE(walk.complete);
    EXPECT_EQ(walk.message,
              "Error: tab character found on line 6 of file \"" + folder + "/a.txt\"");
    EXPECT_EQ(catalog.levels.size(), 1u);
}

// Enough levels for many batches of identities, a copy of an earlier one every third: each
// level has the identities of its own grid, and copies share the grid of the first.
TEST(LevelCatalog, CopiesShareTheFirstGridAndEveryLevelHasItsOwnIdentities) {
    const std::string folder = make_temp_folder();
    std::vector<std::vector<std::string>> levels;
    for (int i = 0; i < 3000; i++) {
        if (i % 3 == 2) {
            levels.push_back(levels[static_cast<std::size_t>(i / 2)]);
            continue;
        }
        // Boxes and goals at places that differ from level to level.
        std::string middle = "#" + std::string(static_cast<std::size_t>(8 + i % 5), ' ') + "#";
        middle[static_cast<std::size_t>(1 + i % 3)] = '$';
        middle[static_cast<std::size_t>(5 + (i / 3) % 4)] = '.';
        const std::string wall(middle.size(), '#');
        std::string player = "#@" + std::string(middle.size() - 3, ' ') + "#";
        if (i % 4 == 1) {
            player += "   ";
        }
        levels.push_back(
            {wall, player, middle, std::string(static_cast<std::size_t>(i % 11), ' ') + "#", wall});
    }
    std::string text;
    for (const std::vector<std::string>& rows : levels) {
        for (const std::string& row : rows) {
            text += row + "\n";
        }
        text += "\n";
    }
    write_file(folder + "/many.txt", text);

    LevelCatalog kept;
    build_catalog(nullptr, folder, kept, [](const std::string&) {});
    ASSERT_EQ(kept.levels.size(), levels.size());
    for (std::size_t i = 0; i < levels.size(); i++) {
        SCOPED_TRACE(i);
        expect_own_ids(kept, i);
        if (i % 3 == 2) {
            EXPECT_EQ(kept.levels[i].grid, kept.levels[i / 2].grid);
        }
    }
}

// A grid is digested while the walk goes on only when another level has it or may have its
// Unique-Id (the same form key): the first room's copy and its mirror image make it and the
// mirror image digested; the rooms of their own wait for a report to ask for their ids.
TEST(LevelCatalog, DigestsOnlyTheGridsThatMayShareAnIdentity) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt",
               "#######\n#@ $ .#\n#######\n\n"
               "######\n#@$ .#\n#.$  #\n######\n\n"
               "#######\n#@ $ .#\n#######\n\n"
               "#######\n#. $ @#\n#######\n\n"
               "#####\n#@$.#\n#####\n");
    LevelCatalog catalog;
    build_catalog(nullptr, folder, catalog, [](const std::string&) {});
    ASSERT_EQ(catalog.levels.size(), 5u);
    const bool digested[] = {true, false, true, true, false};
    for (std::size_t i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(catalog_grid_of(catalog, i).digests != CatalogGrid::notDigested, digested[i]);
        expect_own_ids(catalog, i);
    }
    EXPECT_EQ(catalog.levels[2].grid, catalog.levels[0].grid);
}
