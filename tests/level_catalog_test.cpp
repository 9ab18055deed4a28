// level_catalog_test.cpp: the catalog keeps every valid level with its place, title, author and
// grid, and counts the invalid ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dupes/level_catalog.h"
#include "testing/test_support.h"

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
