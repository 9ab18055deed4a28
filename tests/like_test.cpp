// like_test.cpp: --like finds the tiers first and then the nearest levels by the share of cells
// that agree, the same list as comparing every level without the count bounds, and the command
// line says so in text and JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "dupes/level_compare.h"
#include "dupes/like_levels.h"
#include "dupes/playable_form.h"
#include "testing/test_support.h"

using Rows = std::vector<std::string>;

namespace {

// Builds small level collections in temporary folders, searches them for the levels nearest to a
// query, and checks the order, tiers, counters and listed cell differences. The search is driven
// in two ways: through find_like_levels by way of `find`, and through the built program by way of
// `run`, which captures its output and exit status. Expected values come from a fixed tree whose
// differences are known by hand, or, for random rooms, from a full comparison of the query with
// each level. The line numbers expected from the program follow from how the level texts are
// joined here.
std::string level_text(const Rows& rows, const std::string& title) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text + "Title: " + title + "\n\n";
}

// Six rows of seven cells make the 42 cells that the shares are counted over. There are three
// boxes and three goals; the edited copies in make_tree keep that balance so that they still count
// as valid levels.
const Rows query = {"#######",  //
                    "#.  $ #",  //
                    "# ## .#",  //
                    "# $@  #",  //
                    "#.  $ #",  //
                    "#######"};

// The query turned a quarter, so only its Unique-Id is the query's.
Rows turned(const Rows& rows) {
    // Needs at least one row, and rows of equal length, since the new height is taken from the
    // first one.
    Rows out(rows[0].size(), std::string(rows.size(), ' '));
    for (std::size_t r = 0; r < rows.size(); r++) {
        for (std::size_t c = 0; c < rows[r].size(); c++) {
            // A counterclockwise quarter turn: the last column becomes the first row. The box at
            // row 1, column 4 of the seven-wide query lands at row 2, column 1.
            out[rows[0].size() - 1 - c][r] = rows[r][c];
        }
    }
    return out;
}

// A small tree around the query: its exact copy, a copy with more wall outside, a turned copy,
// two near copies and a level unlike it; and a file of invalid levels only.
std::string make_tree() {
    const std::string folder = make_temp_folder();
    // Moving one box changes two cells, the one it leaves and the one it enters, so 40 of 42 still
    // agree.
    Rows oneBoxMoved = query;
    oneBoxMoved[1][4] = ' ';
    oneBoxMoved[1][3] = '$';
    // One box is taken away, another is put on a floor cell and one wall is opened: three cells
    // differ, and the box count stays at three.
    Rows threeChanged = query;
    threeChanged[1][4] = ' ';
    threeChanged[3][5] = '$';
    threeChanged[2][2] = ' ';
    Rows moreWall = query;
    moreWall.insert(moreWall.begin(), "  ###");
    const Rows unlike = {"#####", "#@$.#", "#####"};
    // The best match is placed last in its file, behind the two weaker ones, so a list in reading
    // order would fail the test.
    write_file(path_in(folder, "a.txt"), level_text(unlike, "Unlike") +
                                             level_text(threeChanged, "Three changed") +
                                             level_text(query, "Copy"));
    write_file(path_in(folder, "b.txt"), level_text(oneBoxMoved, "One box moved") +
                                             level_text(turned(query), "Turned") +
                                             level_text(moreWall, "More wall"));
    // Without a player the level is counted as read and as invalid, but it must not appear in any
    // list.
    write_file(path_in(folder, "c.txt"), level_text({"#####", "#  $#", "#####"}, "No player"));
    return folder;
}

// Searches `tree` for a single query level. The results then hold one entry, which callers reach
// as results[0], and `counts` is filled for the caller.
std::vector<LikeResult> find(const std::string& tree, const Rows& rows, int top,
                             LikeCounts& counts) {
    LikeLevel level;
    level.file = "query";
    level.rows = padded_rows(rows);
    std::vector<LikeResult> results;
    WalkChoices choices;
    find_like_levels(
        nullptr, tree, choices, {level}, top, [](const std::string&) {}, results, counts);
    return results;
}

// Runs the same search with three list lengths, then looks closely at the differences reported for
// the near levels.
TEST(LikeLevels, TiersFirstThenNearByShare) {
    const std::string tree = make_tree();
    struct Case {
        int top;
        std::vector<std::string> titles;
        std::vector<int> tiers;
    };
    // A top of 20 exceeds the six valid levels, so the whole ranking shows. A top of 4 cuts inside
    // tier 4, and a top of 1 leaves just the exact copy.
    const Case cases[] = {
        {20,
         {"Copy", "More wall", "Turned", "One box moved", "Three changed", "Unlike"},
         {1, 2, 3, 4, 4, 4}},
        {4, {"Copy", "More wall", "Turned", "One box moved"}, {1, 2, 3, 4}},
        {1, {"Copy"}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        LikeCounts counts;
        const std::vector<LikeResult> results = find(tree, query, c.top, counts);
        // Stops the test here if there is no entry, because results[0] is read next.
        ASSERT_EQ(results.size(), 1u);
        std::vector<std::string> titles;
        std::vector<int> tiers;
        for (const LikeFound& found : results[0].found) {
            titles.push_back(found.level.title);
            tiers.push_back(found.tier);
        }
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(tiers, c.tiers);
        // Three levels in a.txt, three in b.txt and the invalid one in c.txt. The number does not
        // depend on how long a list was asked for.
        EXPECT_EQ(counts.levelsRead, 7);
        EXPECT_EQ(counts.invalidLevels, 1);
    }
    LikeCounts counts;
    // The list is copied out of the temporary result, so it stays valid after this statement.
    const std::vector<LikeFound> found = find(tree, query, 20, counts)[0].found;
    // One box moved: two of the 42 cells differ, and they are listed where they lie.
    EXPECT_EQ(found[3].matched, 40);
    EXPECT_EQ(found[3].cells, 42);
    ASSERT_EQ(found[3].differences.size(), 2u);
    // Rows and columns count from 0. `here` is the cell of the found level, where the box now
    // stands, and `there` is the query's cell, which is floor.
    EXPECT_EQ(found[3].differences[0].row, 1);
    EXPECT_EQ(found[3].differences[0].col, 3);
    EXPECT_EQ(found[3].differences[0].here, '$');
    EXPECT_EQ(found[3].differences[0].there, ' ');
    // "Three changed": 42 cells less 3.
    EXPECT_EQ(found[4].matched, 39);
    EXPECT_EQ(found[0].level.file, path_in(tree, "a.txt"));
    // Level numbers count from 1 within the file, unlike the rows and columns above.
    EXPECT_EQ(found[0].level.levelNumber, 3);
}

// A query still gets its own entry when nothing can be compared; the entry is just empty.
TEST(LikeLevels, NothingToFindInATreeWithoutValidLevels) {
    const std::string tree = make_temp_folder();
    write_file(path_in(tree, "only.txt"), level_text({"#####", "#  $#", "#####"}, "No player"));
    LikeCounts counts;
    const std::vector<LikeResult> results = find(tree, query, 20, counts);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].found.empty());
    EXPECT_EQ(counts.compared, 0);
}

// A random walled room with a player and as many goals as boxes.
Rows random_room(std::mt19937& random, int rows, int cols) {
    return random_walled_room(random, rows, cols, 6);
}

// The playable form of `rows` with the player lifted off, as the comparison sees it.
Level* lifted_form(const Rows& rows) {
    // The form is a grid of its own, so the level it was made from can be freed at once. The
    // caller owns the returned form and must free it.
    Level* read = level_from_rows(rows);
    Level* form = playable_form(read);
    free_level(read);
    for (int64_t i = 0; i < static_cast<int64_t>(form->rows) * form->cols; i++) {
        char& cell = form->cells[i];
        // A player on a goal leaves the goal behind; a player on floor leaves floor. Without this,
        // two rooms that differ only in where the player stands would lose matching cells.
        cell = cell == '@' ? ' ' : cell == '+' ? '.' : cell;
    }
    return form;
}

// The cells that agree at the best placement of the larger form (of equal sizes, the query's)
// over the other, every orientation and placement tried.
int64_t best_agreement(const Rows& queryRows, const Rows& other, int64_t* cells) {
    Level* a = lifted_form(queryRows);
    Level* b = lifted_form(other);
    const int64_t aCells = static_cast<int64_t>(a->rows) * a->cols;
    const int64_t bCells = static_cast<int64_t>(b->rows) * b->cols;
    // The roles must follow the sizes as the search does, or the two shares would be measured over
    // different placements. A tie goes to the query.
    const bool queryIsPattern = aCells >= bCells;
    CompiledPattern pattern = whole_level_pattern(queryIsPattern ? a : b, 0);
    LevelComparison comparison;
    // The percentage of 0 asked above lets even poor pairs succeed, so a count comes back for each
    // level. The mask 0xFF has one bit for each of the eight orientations.
    EXPECT_TRUE(compare_levels_best(pattern, queryIsPattern ? b : a, 0xFF, &comparison));
    *cells = std::max(aCells, bCells);
    free_level(a);
    free_level(b);
    return comparison.matched;
}

// The bounds from counts pass over no level that belongs in the list: the list is the one that
// comparing every level in full gives.
TEST(LikeLevels, BoundsLoseNoLevelOfTheList) {
    // The fixed seed gives the same random sequence on each run, so a failure can be repeated.
    std::mt19937 random(25);
    const std::string tree = make_temp_folder();
    std::vector<Rows> levels;
    std::string text;
    for (int i = 0; i < 80; i++) {
        levels.push_back(random_room(random, 5 + static_cast<int>(random() % 4),
                                     5 + static_cast<int>(random() % 5)));
        text += level_text(levels.back(), std::to_string(i + 1));
    }
    write_file(path_in(tree, "levels.txt"), text);
    for (int q = 0; q < 4; q++) {
        SCOPED_TRACE(q);
        const Rows queryRows = random_room(random, 7, 8);
        struct Share {
            int64_t matched, cells;
            std::size_t level;
        };
        std::vector<Share> shares;
        for (std::size_t i = 0; i < levels.size(); i++) {
            // The level number is stored from 1 to compare directly with levelNumber. The 1 for
            // cells is overwritten by the call below.
            Share share{0, 1, i + 1};
            share.matched = best_agreement(queryRows, levels[i], &share.cells);
            shares.push_back(share);
        }
        // Shares are compared by cross-multiplying, which avoids rounding: 28 of 36 goes before 30
        // of 40 because 28 * 40 = 1120 exceeds 30 * 36 = 1080. The stable sort leaves equal shares
        // in file order, the order the search must also give them.
        std::stable_sort(shares.begin(), shares.end(), [](const Share& a, const Share& b) {
            return a.matched * b.cells > b.matched * a.cells;
        });
        LikeCounts counts;
        const std::vector<LikeFound> found = find(tree, queryRows, 6, counts)[0].found;
        ASSERT_EQ(found.size(), 6u);
        for (std::size_t rank = 0; rank < found.size(); rank++) {
            // Tier 4 throughout means that no random room happens to be identical to the query, so
            // the list depends on shares alone.
            EXPECT_EQ(found[rank].tier, 4);
            EXPECT_EQ(found[rank].level.levelNumber, static_cast<int64_t>(shares[rank].level));
            EXPECT_EQ(found[rank].matched, shares[rank].matched);
            EXPECT_EQ(found[rank].cells, shares[rank].cells);
        }
        // The bounds did their part: most levels never reached the matcher.
        EXPECT_LT(counts.compared, 40);
    }
}

// Runs `command` in a shell, and gives its standard output and exit status.
std::string run(const std::string& command, int* status) {
    std::string output;
    // Error text is dropped, so the output compared by the callers is standard output alone.
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    char buffer[4096];
    std::size_t read = 0;
    // With an item size of 1, fread returns a byte count, so a short last block is kept and 0 ends
    // the loop.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, read);
    }
    // Closing waits for the command and yields its wait status, which still has to be unpacked. A
    // command that did not exit normally gives -1, which no test accepts.
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

TEST(LikeCommand, TextAndJson) {
    const std::string tree = make_tree();
    // The query lives outside the tree; inside it, it would be found as its own exact copy and
    // raise the number of levels read.
    const std::string queryFolder = make_temp_folder();
    const std::string queryFile = path_in(queryFolder, "query.txt");
    write_file(queryFile, "; The query\n" + level_text(query, "Query"));
    const std::string program =
        std::string("'") + BOXHOUND_PROGRAM + "' --no-html --like '" + queryFile + "' ";
    int status = 0;
    const std::string text = run(program + "--top 2 '" + tree + "'", &status);
    EXPECT_EQ(status, 0);
    // Compares the list in full but cuts off the summary that begins with "levels read".
    EXPECT_EQ(text.substr(0, text.find("levels read")),
              "Nearest to \"" + queryFile +
                  "\" level 1, lines 2-7, title \"Query\": 2 of at most 2\n"
                  "  1. tier 1, the same text: \"" +
                  path_in(tree, "a.txt") +
                  "\" level 3, lines 14-19, title \"Copy\", orientation 0, no cell differs\n"
                  "  2. tier 2, the same Exact-Id: \"" +
                  path_in(tree, "b.txt") +
                  "\" level 3, lines 18-24, title \"More wall\", orientation 0, no cell "
                  "differs\n\n");

    const std::string json = run(program + "--json '" + tree + "'", &status);
    EXPECT_EQ(status, 0);
    std::vector<nlohmann::json> lines;
    std::size_t start = 0;
    // Parses one JSON value per line; each line has to end with a newline to be picked up.
    for (std::size_t end; (end = json.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(nlohmann::json::parse(json.substr(start, end - start)));
    }
    // One line for the single query and one for the summary.
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json& nearest = lines[0]["nearest"];
    ASSERT_EQ(nearest.size(), 6u);
    EXPECT_EQ(lines[0]["query"]["title"], "Query");
    EXPECT_EQ(nearest[2]["tier"], 3);
    EXPECT_EQ(nearest[3]["tier"], 4);
    EXPECT_EQ(nearest[3]["title"], "One box moved");
    // 40 / 42 is 95.238 percent, given to two decimals.
    EXPECT_DOUBLE_EQ(nearest[3]["percentage"].get<double>(), 95.24);
    // The output counts rows and columns from 1, so row 1, column 3 of the library result becomes
    // 2 and 4.
    EXPECT_EQ(nearest[3]["differences"][0],
              nlohmann::json::parse(R"({"row":2,"column":4,"queryRow":2,"queryColumn":4,)"
                                    R"("here":"$","there":" "})"));
    EXPECT_EQ(lines[1]["summary"]["levelsRead"], 7);
}

// Covers --top without --like, --like together with options it excludes, and a --top of zero. Each
// must end with status 2.
TEST(LikeCommand, RefusesWhatDoesNotGoWithIt) {
    const std::string program = std::string("'") + BOXHOUND_PROGRAM + "' ";
    // The quotes matter: a bare # at the start of a word would make the shell ignore the rest of
    // the command.
    const char* const cases[] = {
        "--top 3 -p '#' .",
        "--like q.txt -p '#' .",
        "--like q.txt --dupes .",
        "--like q.txt --library lib.txt .",
        "--like q.txt --solutions s.txt .",
        "--like q.txt --top 0 .",
    };
    for (const char* words : cases) {
        SCOPED_TRACE(words);
        int status = 0;
        run(program + words, &status);
        EXPECT_EQ(status, 2);
    }
}

}  // namespace
