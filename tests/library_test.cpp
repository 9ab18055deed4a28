// library_test.cpp: pattern libraries: how a library file is read and refused, and that one
// library run finds exactly what a run of each of its patterns alone finds; the digest that
// passes over the levels a pattern cannot be in.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/limits.h"
#include "core_test.h"
#include "match/level_digest.h"
#include "match/matcher.h"
#include "pattern/library.h"
#include "search/begin_search.h"
#include "search/search_run.h"

namespace {

// A failed read is recorded but does not stop the caller, which then gets whatever entries were
// read. The fixed name "lib.txt" is what the entries and problems of these texts carry as their
// file.
std::vector<LibraryEntry> read_ok(const std::string& text) {
    std::vector<LibraryEntry> entries;
    LibraryProblem problem;
    EXPECT_TRUE(read_library_text(text, "lib.txt", entries, problem))
        << library_problem_text(problem);
    return entries;
}

// The text mixes CRLF and LF line ends, upper and lower case keys, a blank before a colon, and
// comments between keys and between rows, so one read covers them together.
TEST(LibraryReaderTest, ReadsNamesKeysRowsAndMoveStrings) {
    const std::vector<LibraryEntry> entries = read_ok(
        "A heading before the first pattern is passed over, even # $ . and Foo: bar\r\n"
        "\r\n"
        "pattern:  box in a corner  \r\n"
        "; a comment between the key and its keys\r\n"
        "PERCENTAGE: 80\r\n"
        "addwall : 0\r\n"
        "##\r\n"
        " #$ \r\n"
        "  ; a comment among the rows\r\n"
        "-_A\r\n"
        "\r\n"
        "\r\n"
        "Pattern: walk\n"
        "Normalize: 1\n"
        "Moves: rrUL\n"
        "Pattern: next at once\n"
        "IgnoreSpace: 0\n"
        "Threshold: 1\n"
        "$ $\n");
    ASSERT_EQ(entries.size(), 3u);
    const LibraryEntry& corner = entries[0];
    EXPECT_EQ(corner.name, "box in a corner");
    EXPECT_EQ(corner.file, "lib.txt");
    EXPECT_EQ(corner.line, 3);
    // The name loses its outer blanks, but a row keeps them, since a blank is a cell of the
    // pattern: " #$ " stays four cells wide. The comment line between the rows neither ends the
    // pattern nor becomes a row.
    EXPECT_EQ(corner.rows, (Rows{"##", " #$ ", "-_A"}));
    EXPECT_TRUE(corner.hasPercentage && corner.hasAddWall);
    EXPECT_EQ(corner.percentage, 80);
    EXPECT_EQ(corner.addWall, 0);
    // The has-flags tell a key that was given from one left out, so that a given 0, as for addWall
    // above, still counts as set.
    EXPECT_FALSE(corner.hasIgnoreSpace || corner.hasNormalize || corner.hasThreshold);
    const LibraryEntry& walk = entries[1];
    EXPECT_EQ(walk.moves, "rrUL");
    EXPECT_TRUE(walk.rows.empty());
    EXPECT_TRUE(walk.hasNormalize);
    EXPECT_EQ(walk.normalize, 1);
    // The third pattern begins directly under the moves of the second: a new heading ends the
    // entry before it, with no blank line needed.
    EXPECT_EQ(entries[2].rows, Rows{"$ $"});
    EXPECT_TRUE(entries[2].hasIgnoreSpace && entries[2].hasThreshold);
    EXPECT_EQ(entries[2].ignoreSpace, 0);
    EXPECT_EQ(entries[2].threshold, 1);

    // A comment may come before the first heading and the key may be in lower case, but
    // "Patterns:" is a different word and does not make a text a library.
    EXPECT_TRUE(is_library_text("; mine\npattern: x\n#$\n"));
    EXPECT_FALSE(is_library_text("####\n#$.#\n####\n"));
    EXPECT_FALSE(is_library_text("Patterns: many\n#$\n"));
}

TEST(LibraryReaderTest, MalformedEntriesNameTheLineAndTheReason) {
    struct Case {
        const char* text;
        int64_t line;
        const char* reason;
    };
    const Case cases[] = {
        {"Pattern: a\n\nPattern: b\n#$\n", 1, "the pattern \"a\" has no rows and no move string"},
        {"Pattern: a\n#$\nPattern: b\n", 3, "the pattern \"b\" has no rows and no move string"},
        {"Pattern: a\nPercentage: 90\n", 1, "the pattern \"a\" has no rows"},
        {"Pattern:\n#$\n", 1, "a pattern needs a name"},
        {"Pattern: a\n#$\nPattern: a\n$#\n", 3, "a second pattern named \"a\""},
        {"Pattern: a\n#$x\n", 2, "'x' is no pattern character"},
        {"Pattern: a\n#$\n~#\n", 3, "'~' is no pattern character"},
        {"Pattern: a\nColour: red\n#$\n", 2, "unknown key \"Colour\""},
        {"Pattern: a\nPercentage: 0\n#$\n", 2,
         "the value \"0\" is not a whole number from 1 to 100"},
        {"Pattern: a\nPercentage: 101\n#$\n", 2, "from 1 to 100"},
        {"Pattern: a\nPercentage: 9x\n#$\n", 2, "the value \"9x\""},
        {"Pattern: a\nAddWall: 2\n#$\n", 2, "from 0 to 1"},
        {"Pattern: a\nNormalize: -1\n#$\n", 2, "from 0 to 1"},
        {"Pattern: a\nThreshold: 1\nThreshold: 1\n#$\n", 3, "the key given twice"},
        {"Pattern: a\n#$\nPercentage: 50\n", 3, "come before its rows"},
        {"Pattern: a\n#$\nMoves: rr\n", 3, "rows or a move string, not both"},
        {"Pattern: a\nMoves: rr\n#$\n", 3, "rows or a move string, not both"},
        {"Pattern: a\nMoves:\n", 2, "Moves: needs a move string"},
        {"Pattern: a\n#$\n\n$#\n", 4, "a line that is no pattern row"},
    };
    for (const Case& c : cases) {
        std::vector<LibraryEntry> entries;
        LibraryProblem problem;
        EXPECT_FALSE(read_library_text(c.text, "dir/lib.txt", entries, problem)) << c.text;
        EXPECT_EQ(problem.file, "dir/lib.txt");
        EXPECT_EQ(problem.line, c.line) << c.text;
        // Only a part of the reason is looked for, so a case can give just the words that matter
        // to it, such as "from 0 to 1".
        EXPECT_NE(problem.reason.find(c.reason), std::string::npos)
            << c.text << " gave: " << problem.reason;
    }
    // A name is one across the files of a library folder.
    std::vector<LibraryEntry> entries = read_ok("Pattern: a\n#$\n");
    LibraryProblem problem;
    // The same vector goes into the second read, which is how the name "a" from lib.txt is known
    // while other.txt is read. The line counts within the new file: two blank lines, then 3.
    EXPECT_FALSE(read_library_text("\n\nPattern: a\n$#\n", "other.txt", entries, problem));
    EXPECT_EQ(library_problem_text(problem), "other.txt:3: a second pattern named \"a\"");
    // And there are only so many, over all its files.
    std::string many;
    // The loop adds one pattern fewer than the limit, because "a" is already in the vector. The
    // numbers serve as names that clash neither with each other nor with "a", so the limit is
    // reached exactly and the next pattern is refused for the count alone.
    for (std::size_t n = 1; n < maxLibraryPatterns; n++) {
        many += "Pattern: " + std::to_string(n) + "\n#\n";
    }
    EXPECT_TRUE(read_library_text(many, "many.txt", entries, problem));
    EXPECT_EQ(entries.size(), maxLibraryPatterns);
    EXPECT_FALSE(read_library_text("Pattern: one too many\n#\n", "more.txt", entries, problem));
    EXPECT_EQ(library_problem_text(problem),
              "more.txt:1: more than 100000 patterns in one library");
}

TEST(LibraryReaderTest, PatternsThatCannotBeSearchedAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"\nPattern: small\nAddWall: 0\n#$\n", "without its added wall a pattern needs at least 3"},
        {"\nPattern: walk\nMoves: hello\n", "no move string in \"hello\""},
        {"\nPattern: empty\n  \n", "has no rows"},
    };
    for (const Case& c : cases) {
        std::vector<LibraryEntry> entries;
        std::vector<LibraryPattern> patterns;
        LibraryProblem problem;
        // Either step may refuse the text: compiling runs only if reading succeeded, and both
        // report through the same problem. The test does not fix which of the two finds the fault.
        if (read_library_text(c.text, "lib.txt", entries, problem) &&
            compile_library(entries, default_search_options(), patterns, problem)) {
            ADD_FAILURE() << "accepted: " << c.text;
            // With nothing refused the problem holds no line or reason to check, so the loop goes
            // on to the next case.
            continue;
        }
        EXPECT_EQ(problem.line, 2) << c.text;
        EXPECT_NE(problem.reason.find(c.reason), std::string::npos) << problem.reason;
    }
}

TEST(LibraryReaderTest, EachPatternTakesTheSearchOptionsWithItsOwnInTheirPlace) {
    SearchOptions options = default_search_options();
    options.MatchPercentage = 90;
    options.IgnoreSpace = 1;
    options.Debug = 1;
    std::vector<LibraryPattern> patterns;
    LibraryProblem problem;
    ASSERT_TRUE(compile_library(read_ok("Pattern: a\nIgnoreSpace: 0\n#$\nPattern: b\n$$\n"),
                                options, patterns, problem));
    ASSERT_EQ(patterns.size(), 2u);
    // The 90 of the run reaches a pattern that sets no percentage. IgnoreSpace is 0 only for "a",
    // which sets it, while "b" keeps the run's 1; one pattern's key must not leak into the next.
    EXPECT_EQ(patterns[0].options.MatchPercentage, 90);
    EXPECT_EQ(patterns[0].options.IgnoreSpace, 0);
    EXPECT_EQ(patterns[1].options.IgnoreSpace, 1);
    // Debug is the exception: it is 1 in the options passed in, but 0 in those of the compiled
    // pattern.
    EXPECT_EQ(patterns[1].options.Debug, 0);
}

// One pattern of the library the search test uses: its rows or moves, and the options it sets
// itself, both as a library line and applied to the options of a run of it alone.
struct TestPattern {
    const char* name;
    std::vector<std::string> rows;
    // Null for a pattern given by rows. A pattern has rows or moves, not both, as the reader
    // refuses a mixture.
    const char* moves;
    // The key as the library file spells it, with the option it sets. The member pointer lets one
    // table drive both runs: library_text writes the name, and the run of the pattern alone
    // assigns through the pointer.
    std::vector<std::pair<const char*, int32_t SearchOptions::*>> keys;
    // Matched to keys by index, so both lists must have the same length: "over the threshold" has
    // Threshold 1 and Percentage 60.
    std::vector<int32_t> values;
};

// The names must be unique, since the reader refuses a second one and the results are told apart
// by name. The search test also relies on the name "never" for the one pattern expected to be
// found nowhere.
const std::vector<TestPattern>& test_patterns() {
    static const std::vector<TestPattern> patterns = {
        {"corner", {"##", "#$"}, nullptr, {}, {}},
        {"square of boxes", {"BB", "BB"}, nullptr, {}, {}},
        {"three quarters",
         {"#$#", " . ", "#.#"},
         nullptr,
         {{"Percentage", &SearchOptions::MatchPercentage}},
         {75}},
        {"beside the player", {"#@$"}, nullptr, {{"Normalize", &SearchOptions::Normalize}}, {1}},
        {"walled in", {"###", "#$#", "# #"}, nullptr, {{"AddWall", &SearchOptions::AddWall}}, {0}},
        {"spaces count", {"$ $"}, nullptr, {{"IgnoreSpace", &SearchOptions::IgnoreSpace}}, {0}},
        {"over the threshold",
         {"$$$", "..."},
         nullptr,
         {{"Threshold", &SearchOptions::Threshold},
          {"Percentage", &SearchOptions::MatchPercentage}},
         {1, 60}},
        {"wild", {"PA$", "G W"}, nullptr, {}, {}},
        {"a walk", {}, "rR", {{"Normalize", &SearchOptions::Normalize}}, {0}},
        {"never", {"$$$$$$", "$$$$$$", "$$$$$$"}, nullptr, {}, {}},
    };
    return patterns;
}

std::string library_text(const std::vector<TestPattern>& patterns) {
    std::string text = "; the test library\n";
    for (const TestPattern& p : patterns) {
        text += std::string("Pattern: ") + p.name + "\n";
        // The keys go before the moves and rows, because the reader refuses a key that follows a
        // row.
        for (std::size_t i = 0; i < p.keys.size(); i++) {
            text += std::string(p.keys[i].first) + ": " + std::to_string(p.values[i]) + "\n";
        }
        text += p.moves != nullptr ? std::string("Moves: ") + p.moves + "\n" : "";
        for (const std::string& row : p.rows) {
            text += row + "\n";
        }
        text += "\n";
    }
    return text;
}

// A walled room of `rows` x `cols` with floor, boxes, goals and players scattered inside.
std::string random_room(std::mt19937& random, int rows, int cols) {
    std::string text;
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            const bool border = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
            // Drawn for border cells as well, so a room uses one number per cell whatever its
            // shape.
            const unsigned roll = random() % 100;
            text += border || roll < 22 ? '#'
                    : roll < 34         ? '$'
                    : roll < 44         ? '.'
                    : roll < 47         ? '*'
                    : roll < 50         ? '@'
                                        : ' ';
        }
        text += "\n";
    }
    return text;
}

// A match as a run of one pattern tells it, or a hit of the library run.
using Found =
    std::tuple<std::string, int64_t, std::string, int64_t, int, int32_t, int32_t, double, bool>;

// Before each test the fixture writes four files of 60 levels, 240 in all, from a fixed seed. The
// tests compare whole sets of finds over this folder, so its levels must stay the same between the
// runs of one test.
class LibrarySearchTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        folder_ = make_temp_folder();
        testRun.programFolder = folder_ + "/";
        std::mt19937 random(2323);
        for (int file = 0; file < 4; file++) {
            std::string text;
            // The corridor comes at levels 7, 22, 37 and 52 of each file, 16 times in all. The
            // rooms are 3 to 10 rows by 3 to 12 columns, border included, so the smallest has a
            // single inner cell.
            for (int level = 0; level < 60; level++) {
                // Now and then a corridor that the move pattern walks and solves.
                text += level % 15 == 7 ? "######\n#@ $.#\n######\n"
                                        : random_room(random, 3 + static_cast<int>(random() % 8),
                                                      3 + static_cast<int>(random() % 10));
                text += "Title: " + std::to_string(level) + "\n\n";
            }
            write_file(path_in(folder_, "set" + std::to_string(file) + ".txt"), text);
        }
        searchOptions.HTML = 0;
        // The starting point for each pattern that gives no Percentage of its own; those with one,
        // such as 75 or 60, replace it.
        searchOptions.MatchPercentage = 100;
    }

    // Runs a request and flattens its reports to one entry for each level and pattern found there.
    // The set makes the order of the hits irrelevant, and it would also merge two identical hits.
    // The request is taken by value, so the sink added here, which refers to a local, does not end
    // up in a caller's copy.
    std::set<Found> run(RunRequest request) {
        RecordedReports reports;
        request.sinks.push_back(recording_sink(reports));
        run_request(request);
        // Exactly one end report is expected, which also shows that the run is over before the
        // levels are read below.
        EXPECT_EQ(reports.ends.size(), 1u);
        std::set<Found> found;
        for (const RecordedReport& level : reports.levels) {
            for (const RecordedReport::Hit& hit : level.hits) {
                found.insert({level.path, level.levelNumber, hit.name, hit.match.matchedCount,
                              hit.match.variant, hit.match.levelRow, hit.match.levelCol,
                              hit.percentage, hit.solves});
            }
        }
        return found;
    }

    std::string folder_;
};

// The reading thread finds a library's patterns ahead only up to a bound on what one batch of
// levels holds; the levels past it are matched by the search, with the same results.
TEST_F(LibrarySearchTest, LevelsPastABatchsBoundOfFindsAreMatchedByTheSearch) {
    std::string text;
    // The patterns differ only in name. The name is part of each find, so 150 finds in one level
    // stay 150 entries in the set.
    for (int n = 0; n < 150; n++) {
        text += "Pattern: wall " + std::to_string(n) + "\n#\n\n";
    }
    const std::vector<LibraryEntry> entries = read_ok(text);
    std::set<Found> byEngine[2];
    for (int engine = 0; engine < 2; engine++) {
        // The single pattern is left empty; what is searched for comes from request.library,
        // filled below. It is compiled anew for each engine because the request is moved into the
        // run.
        RunRequest request = test_request(folder_, CompiledPattern{});
        LibraryProblem problem;
        ASSERT_TRUE(compile_library(entries, searchOptions, request.library, problem));
        // Engine 0 does neither, so the search does all the matching; engine 1 has the reading
        // thread match ahead as well.
        request.engine.readAhead = engine == 1;
        request.engine.readerMatchesAll = engine == 1;
        byEngine[engine] = run(std::move(request));
    }
    // Every level holds a wall: more found than one batch keeps.
    EXPECT_EQ(byEngine[0].size(), 240u * 150u);
    EXPECT_EQ(byEngine[1], byEngine[0]);
}

// The expected set is built by searching for each pattern on its own, then the library of all of
// them must give the same set with three engine settings. Equality covers the variant, position,
// matched count, percentage and solved flag, so finding the right level at another place also
// fails.
TEST_F(LibrarySearchTest, FindsWhatEachPatternFindsAlone) {
    std::set<Found> alone;
    std::set<std::string> namesFound;
    for (const TestPattern& p : test_patterns()) {
        SearchOptions options = searchOptions;
        for (std::size_t i = 0; i < p.keys.size(); i++) {
            // Starts from a fresh copy for each pattern, so a key set for one does not carry over
            // to the next.
            options.*(p.keys[i].second) = p.values[i];
        }
        // The pattern alone, as the window searches it: its text through Begin Search.
        std::string text = p.moves != nullptr ? p.moves : "";
        for (const std::string& row : p.rows) {
            text += row + "\n";
        }
        RunRequest request = test_request(folder_, CompiledPattern{});
        request.options = options;
        RecordedReports reports;
        request.sinks.push_back(recording_sink(reports));
        // The same entry point takes both forms: rows joined by line ends, or a move string such
        // as "rR". A text that did not start a search would leave no reports, hence the stop here.
        ASSERT_EQ(begin_search(std::move(request), text).result, beginStarted) << p.name;
        ASSERT_EQ(reports.ends.size(), 1u);
        for (const RecordedReport& level : reports.levels) {
            // A level reported with an invalid reason is no find. In a run of one pattern the
            // match stands on the level itself and not in a list of hits, so the name is supplied
            // from the table.
            if (level.invalidReason.empty()) {
                alone.insert({level.path, level.levelNumber, p.name, level.match.matchedCount,
                              level.match.variant, level.match.levelRow, level.match.levelCol,
                              level.percentage, level.solves});
                namesFound.insert(p.name);
            }
        }
    }
    // Every pattern but the one that cannot occur is found somewhere, and not everywhere.
    for (const TestPattern& p : test_patterns()) {
        EXPECT_EQ(namesFound.count(p.name), std::string(p.name) == "never" ? 0u : 1u) << p.name;
    }
    // Nine of the ten patterns can be found, so finds everywhere would come to 240 * 9 = 2160.
    // Staying below that shows that some levels are rightly left out, which a comparison of full
    // sets could not tell.
    EXPECT_LT(alone.size(), 240u * (test_patterns().size() - 1));

    // The library run, by each engine: the fast reader and matcher, the literal ones, and the
    // fast ones reading ahead on a second thread.
    const std::vector<LibraryEntry> entries = read_ok(library_text(test_patterns()));
    // Engine 0 leaves all three switches off, 1 takes the literal reader and matcher, and 2 reads
    // ahead with the reader matching as well.
    for (int engine = 0; engine < 3; engine++) {
        RunRequest request = test_request(folder_, CompiledPattern{});
        LibraryProblem problem;
        ASSERT_TRUE(compile_library(entries, searchOptions, request.library, problem))
            << library_problem_text(problem);
        request.engine.literalReaderAndMatcher = engine == 1;
        request.engine.readAhead = engine == 2;
        request.engine.readerMatchesAll = engine == 2;
        EXPECT_EQ(run(std::move(request)), alone) << "engine " << engine;
    }
}

}  // namespace

namespace {

// The level whose rows are the lines of `text`.
LevelPtr level_of_text(const std::string& text) {
    std::istringstream lines(text);
    std::vector<std::string> rows;
    for (std::string row; std::getline(lines, row);) {
        rows.push_back(row);
    }
    return LevelPtr(level_from_rows(rows));
}

// The digest passes over a level only when the pattern cannot occur in it: never where the
// matcher finds the pattern, in any orientation; and it does pass over some.
TEST(LevelDigestTest, PassesOverOnlyLevelsThePatternCannotBeIn) {
    const std::vector<LibraryEntry> entries = read_ok(
        "Pattern: square\n$B\nBB\n\n"
        "Pattern: walls and boxes\n#$#\n$-$\n\n"
        "Pattern: corner\n##\n#$\n\n"
        "Pattern: wide\n#$$#\n# G-\n\n"
        "Pattern: wildcards\nAW\nXO\n\n"
        "Pattern: spaces counted\nIgnoreSpace: 0\n$ $\n$#$\n\n"
        "Pattern: ring dropped\nAddWall: 0\n#####\n#$$.#\n#####\n\n"
        "Pattern: most of it\nPercentage: 75\n$$\n$$\n\n"
        "Pattern: threshold\nThreshold: 1\nPercentage: 60\n##$\n.*@\n\n"
        "Pattern: corner, two cells off\nIgnoreSpace: 0\nPercentage: 85\n####\n#   \n#   \n#   \n\n"
        "Pattern: walk\nMoves: rR\n");
    std::vector<LibraryPattern> patterns;
    LibraryProblem problem;
    ASSERT_TRUE(compile_library(entries, default_search_options(), patterns, problem))
        << library_problem_text(problem);
    // Two cells may mismatch: a level may go without two of its shapes, which share no cell.
    const PatternDigest& offCells = patterns[patterns.size() - 2].digest;
    EXPECT_EQ(offCells.shapesMissed, 2);
    // With two shapes or fewer, the allowance of two would cover them all and a missing shape
    // could not rule out any level.
    EXPECT_GT(offCells.neighbourCount + offCells.tripleCount + offCells.blockCount, 2);
    std::mt19937 random(77);
    // One counter for each pattern, since a total could hide a pattern that is never found or
    // never passed over.
    std::vector<int> found(patterns.size()), passedOver(patterns.size());
    for (int n = 0; n < 3000; n++) {
        // Now and then the corridor that the move string walks.
        const std::string text = n % 50 == 0
                                     ? "######\n#@ $.#\n######\n"
                                     : random_room(random, 3 + static_cast<int>(random() % 7),
                                                   3 + static_cast<int>(random() % 9));
        LevelPtr level = level_of_text(text);
        const LevelDigest digest = digest_level(level.get(), true);
        // Made without its shapes, the digest still passes over only by its counts.
        const LevelDigest counted = digest_level(level.get(), false);
        for (std::size_t p = 0; p < patterns.size(); p++) {
            MatchResult match;
            const bool matched = match_level(patterns[p].pattern, level.get(), &match);
            const bool mayMatch = digest_may_match(patterns[p].digest, digest);
            found[p] += matched ? 1 : 0;
            passedOver[p] += mayMatch ? 0 : 1;
            // Only one direction is an error. The digest may let through a level that the matcher
            // then rejects, which costs time, but passing over a level with a match would lose a
            // find.
            ASSERT_TRUE(mayMatch || !matched) << patterns[p].name << "\n" << text;
            ASSERT_TRUE(digest_may_match(patterns[p].digest, counted) || !matched)
                << patterns[p].name << "\n"
                << text;
        }
    }
    for (std::size_t p = 0; p < patterns.size(); p++) {
        SCOPED_TRACE(patterns[p].name);
        // Both counts must be above zero for the check to mean anything: without finds no wrong
        // pass could show, and a digest that let everything through would satisfy the assertion
        // above.
        EXPECT_GT(found[p], 0);
        EXPECT_GT(passedOver[p], 0);
    }
}

// Patterns that allow mismatches keep shapes that share no cell, and a level may go without as
// many of them as cells may mismatch: over random patterns and rooms, the digest still never
// passes over a level the matcher finds the pattern in.
TEST(LevelDigestTest, AllowsForMismatchesAmongItsShapes) {
    std::mt19937 random(2026);
    std::string text;
    for (int n = 0; n < 40; n++) {
        const int rows = 2 + static_cast<int>(random() % 3);
        const int cols = 2 + static_cast<int>(random() % 4);
        text += "Pattern: p" + std::to_string(n) +
                "\nPercentage: " + std::to_string(70 + 5 * static_cast<int>(random() % 5)) +
                "\nIgnoreSpace: " + std::to_string(random() % 2) + "\n";
        for (int r = 0; r < rows; r++) {
            for (int c = 0; c < cols; c++) {
                // Picks one of eight characters; the wall stands twice in the string, so it comes
                // up in a quarter of the cells and each other one in an eighth.
                text += "##$. -*B"[random() % 8];
            }
            text += "\n";
        }
        text += "\n";
    }
    std::vector<LibraryPattern> patterns;
    LibraryProblem problem;
    ASSERT_TRUE(compile_library(read_ok(text), default_search_options(), patterns, problem))
        << library_problem_text(problem);
    int withShapes = 0;
    int passedOver = 0;
    for (const LibraryPattern& pattern : patterns) {
        // Small patterns with a high percentage may allow no missing shape: one of 4 cells at 90%
        // needs all 4. Only those with an allowance exercise what this test is about, so they are
        // counted.
        withShapes += pattern.digest.shapesMissed > 0 ? 1 : 0;
    }
    for (int n = 0; n < 1500; n++) {
        const std::string room = random_room(random, 3 + static_cast<int>(random() % 6),
                                             3 + static_cast<int>(random() % 8));
        LevelPtr level = level_of_text(room);
        const LevelDigest digest = digest_level(level.get(), true);
        for (const LibraryPattern& pattern : patterns) {
            MatchResult match;
            const bool matched = match_level(pattern.pattern, level.get(), &match);
            const bool mayMatch = digest_may_match(pattern.digest, digest);
            // Counts levels passed over for patterns with an allowance, whether counts or shapes
            // ruled them out.
            passedOver += !mayMatch && pattern.digest.shapesMissed > 0 ? 1 : 0;
            ASSERT_TRUE(mayMatch || !matched) << pattern.name << "\n" << room;
        }
    }
    // Guards against a test that passes idly: enough of the forty patterns must allow missing
    // shapes, and the digest must still pass over some level for them.
    EXPECT_GT(withShapes, 5);
    EXPECT_GT(passedOver, 0);
}

}  // namespace
