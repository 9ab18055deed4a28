// dupes_report_test.cpp: the text report, the JSON Lines and the results page of the duplicate
// finder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "dupes/dupes_report.h"
#include "dupes/duplicate_groups.h"
#include "dupes/level_catalog.h"
#include "dupes/near_duplicates.h"
#include "grid/orientation.h"
#include "testing/test_support.h"

namespace {

// A room, its copy, the room turned, a room with one box moved, and an invalid level.
const char* const collection =
    "; Room\n"
    "########\n#@ $ . #\n#  $ . #\n########\n"
    "Title: Room\nAuthor: Me\n\n"
    "########\n#@ $ . #\n#  $ . #\n########\n\n"
    "####\n#  #\n#..#\n#  #\n#$$#\n#  #\n#@ #\n####\n\n"
    "########\n#@  $. #\n#  $ . #\n########\n\n"
    "#####\n#@@.#\n#####\n";

// Keeps together what a report is written from. The results member holds pointers to the catalog,
// groups and walk beside it, so a filled Report must stay where it is: a copy would still point
// into the first object.
struct Report {
    std::string folder;
    LevelCatalog catalog;
    DuplicateGroups groups;
    WalkOutcome walk;
    DupesResults results;
};

// Fills the caller's object in place because of those pointers. It writes the collection to a
// fresh folder, catalogs it, groups identical levels and then, if asked, adds the near duplicates.
// A similar of 0 skips that last step and is passed on, so that the report can tell "not sought"
// from "none found".
void make_report(Report& report, int similar) {
    report.folder = make_temp_folder();
    write_file(report.folder + "/a.txt", collection);
    report.walk = build_catalog(nullptr, report.folder, report.catalog, [](const std::string&) {});
    report.groups = group_identical_levels(report.catalog);
    if (similar > 0) {
        // Runs after the grouping because it extends the same DuplicateGroups: the near group
        // becomes group 3, behind the two identical ones.
        find_near_duplicates(report.catalog, similar, report.groups);
    }
    report.results.catalog = &report.catalog;
    report.results.groups = &report.groups;
    report.results.walk = &report.walk;
    report.results.similar = similar;
}

// Captures what a report function writes to a FILE as a string, by way of a temporary file that
// disappears when it is closed. `write` is any callable that takes the FILE pointer.
template <typename Write>
std::string written(Write write) {
    FILE* file = std::tmpfile();
    write(file);
    // The stream has to be repositioned between writing and reading, and the text must be read
    // from its start.
    std::rewind(file);
    std::string text;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        // Appends by count, since the buffer has no terminating zero and the last block is usually
        // shorter than 4096 bytes.
        text.append(buffer, count);
    }
    std::fclose(file);
    return text;
}

}  // namespace

TEST(DupesReport, TextListsEachGroupThenTheCounts) {
    Report report;
    // The level with the moved box differs from the room in 2 of 4 x 8 = 32 cells, and 30 / 32 is
    // 93.75 per cent, so a limit of 90 lets it in.
    make_report(report, 90);
    const std::string text = written([&](FILE* out) { write_text_report(out, report.results); });
    const std::string file = "  \"" + report.folder + "/a.txt\" level ";
    const std::string room = "Exact-Id 94EE57AB4CB88930, Unique-Id DDE4C7B067507291";
    EXPECT_EQ(text,
              "Group 1: tier 1, the same text, 2 levels\n" + file + "1, lines 2-5, " + room +
                  ", title \"Room\", author \"Me\"\n" + file + "2, lines 9-12, " + room +
                  ", title \"\", author \"\"\n"
                  "\n"
                  "Group 2: tier 3, the same Unique-Id, 2 levels\n" +
                  file + "1, lines 2-5, " + room +
                  ", title \"Room\", author \"Me\", first of group 1\n" + file +
                  "3, lines 14-21, Exact-Id D6F6C9E18B68F1F1, Unique-Id DDE4C7B067507291, "
                  "title \"\", author \"\"\n"
                  "\n"
                  "Group 3: tier 4, near duplicates at 90% or more, 2 levels\n" +
                  file + "1, lines 2-5, " + room +
                  ", title \"Room\", author \"Me\", first of group 2\n" + file +
                  "4, lines 23-26, Exact-Id F3029C5BC2197FE1, Unique-Id 0217A94808FF3206, "
                  "title \"\", author \"\"; 93.75% alike to member 1 in orientation 0, 2 cells "
                  "differ (row,column here: this/that): (2,4) floor/box (2,5) box/floor\n"
                  "\n"
                  "levels read: 5, invalid left out: 1; tier 1: groups 1, duplicates 1; tier 2: "
                  "groups 0, duplicates 0; tier 3: groups 1, duplicates 1; tier 4: groups 1, "
                  "duplicates 1\n");

    Report plain;
    make_report(plain, 0);
    const std::string withoutNear =
        written([&](FILE* out) { write_text_report(out, plain.results); });
    // The text from the last "; tier 4" to the end is compared, so the words must also close the
    // report.
    EXPECT_EQ(withoutNear.substr(withoutNear.rfind("; tier 4")), "; tier 4: not sought\n");
}

TEST(DupesReport, JsonLinesHoldOneGroupEachAndTheCountsLast) {
    Report report;
    make_report(report, 90);
    const std::string text = written([&](FILE* out) { write_json_report(out, report.results); });
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    // Cuts the text at its newlines. A line that is not valid JSON makes parse throw, which fails
    // the test.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    }
    // Holds just when the last line ends with a newline too; otherwise start would stand at an
    // unfinished rest.
    EXPECT_EQ(start, text.size());
    // Three groups and the summary. The assertion guards the indexing below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["group"], 1);
    EXPECT_EQ(lines[0]["tier"], 1);
    EXPECT_EQ(lines[0]["members"][0]["file"], report.folder + "/a.txt");
    EXPECT_EQ(lines[0]["members"][0]["title"], "Room");
    EXPECT_EQ(lines[0]["members"][1]["firstLine"], 9);
    EXPECT_EQ(lines[1]["members"][0]["firstOfGroup"], 1);
    EXPECT_EQ(lines[1]["members"][1]["uniqueId"], "DDE4C7B067507291");
    const nlohmann::json& near = lines[2]["members"][1];
    EXPECT_EQ(lines[2]["tier"], 4);
    EXPECT_EQ(lines[2]["percentage"], 90);
    EXPECT_EQ(near["alikeTo"], 1);
    // 93.75 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(near["percentage"], 93.75);
    // The second difference is row 2, column 5, counted from 1: "here" is this member, where the
    // box now stands, and "there" is the member it is alike to, where that cell is floor.
    EXPECT_EQ(near["differences"][1],
              nlohmann::json({{"row", 2}, {"column", 5}, {"here", "$"}, {"there", " "}}));
    const nlohmann::json& summary = lines[3]["summary"];
    EXPECT_EQ(summary["levelsRead"], 5);
    EXPECT_EQ(summary["invalidLevels"], 1);
    EXPECT_EQ(summary["complete"], true);
    EXPECT_EQ(summary["tiers"].size(), 4u);
    // Index 3 is tier 4. Whole objects are compared, so an additional key would fail as well.
    EXPECT_EQ(summary["tiers"][3], nlohmann::json({{"tier", 4}, {"groups", 1}, {"duplicates", 1}}));
}

TEST(DupesReport, PageShowsMembersSideBySideWithTheDifferingCellsMarked) {
    Report report;
    make_report(report, 90);
    const std::string page = written([&](FILE* out) { write_results_page(out, report.results); });
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // "starts with" test.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("<h2 id=\"group3\">Group 3: tier 4, near duplicates at 90% or more, 2 "
                        "levels</h2>"),
              std::string::npos);
    // Each near duplicate shows both cells on each member: 2 members x 2 cells.
    std::size_t marks = 0;
    for (std::size_t at = page.find(" d\""); at != std::string::npos;
         at = page.find(" d\"", at + 1)) {
        marks++;
    }
    EXPECT_EQ(marks, 4u);
    // Columns 4 to 6 of the second row in one of the two members: the two differing cells side by
    // side, then the goal, which both members share and which carries no mark.
    EXPECT_NE(page.find("<i class=\"t1 d\"></i><i class=\"t3 d\"></i><i class=\"t2\">"),
              std::string::npos);
    EXPECT_NE(page.find("&quot;Room&quot;"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 15), "</body></html>\n");
}

// The reports number the orientations of near duplicates as they always have: each number
// stands for the same turn or mirror image of a grid, whatever order the matcher tries them in.
TEST(DupesReport, OrientationNumbersAreTheReportsOwn) {
    // The grid abc/def as it must look under each reported number. The matcher's order differs:
    // its orientation 5, the left-right mirror image, is reported as 1, and its 1, the quarter
    // turn to the left, as 6.
    const Rows byReportedNumber[orientationCount] = {
        {"abc", "def"},     {"cba", "fed"},     {"def", "abc"},     {"fed", "cba"},
        {"ad", "be", "cf"}, {"da", "eb", "fc"}, {"cf", "be", "ad"}, {"fc", "eb", "da"},
    };
    const LevelPtr grid(level_from_rows({"abc", "def"}));
    // Marks the numbers already given out. Eight orientations with eight different numbers in
    // range use each number once. The range is asserted first because the number indexes both
    // arrays.
    bool reported[orientationCount] = {};
    for (int k = 0; k < orientationCount; k++) {
        SCOPED_TRACE(orientations[k].name);
        const int number = reported_orientation(k);
        ASSERT_GE(number, 0);
        ASSERT_LT(number, orientationCount);
        EXPECT_FALSE(reported[number]);
        reported[number] = true;
        const LevelPtr turned(oriented_level(grid.get(), k));
        EXPECT_EQ(level_rows(turned.get()), byReportedNumber[number]);
    }
}
