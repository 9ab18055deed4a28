// Tests of the per-file search: reports, trailing lines, options, row errors, results file.
#include <gtest/gtest.h>

#include <atomic>

#include <cstdio>
#include <string>
#include <vector>

#include "base/options.h"
#include "core_test.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"
#include "pattern/xsb_reader.h"
#include "report/page_sink.h"
#include "report/pane_sink.h"
#include "search/file_search.h"
#include "search/run_control.h"

namespace {

// The pattern must take two long long numbers and then a string, in that order: the arguments go
// in as a, b and path. The result is cut at 1023 characters, so an expected text with a very long
// path would come out short.
std::string format(const char* pattern, long long a, long long b, const std::string& path) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, pattern, a, b, path.c_str());
    return buffer;
}

// The pane and page heads of a shown match, by the test support's names.
std::string pane_report(long long matched, const std::string& percent, long long first,
                        long long last, const std::string& path, long long number) {
    return pane_match_report(matched, percent, first, last, path, number);
}

std::string html_report(long long matched, const std::string& percent, long long first,
                        long long last, const std::string& path, long long number) {
    return page_match_report(matched, percent, first, last, path, number);
}

// The reason has to bring its own "\r\n", since nothing is put between it and the sentence that
// follows. No line end is added after "is skipped" either; the tests append the level's rendering
// straight to it.
std::string invalid_pane(const std::string& reason, long long first, long long last,
                         const std::string& path) {
    return "\r\n\r\ninvalid level -- " + reason +
           format("The invalid level is read from lines %lld to %lld of file \"%s\" is skipped",
                  first, last, path);
}

// Unlike the pane's text, this one needs a path that is already escaped for HTML. A plain path
// such as "dir/f.txt" can be passed as it is, but one with & or < must be given in its &amp; or
// &lt; form.
std::string invalid_html(const std::string& reason, long long first, long long last,
                         const std::string& path) {
    return "<p>\r\n\r\ninvalid level -- " + reason +
           format("<p>The invalid level is read from lines %lld to %lld of file \"%s\" is skipped",
                  first, last, path);
}

// The last row gets its CR LF too, and an empty string becomes a blank line, which is how the
// tests separate two levels. Line numbers in the expected reports are therefore the index in the
// list plus one.
std::string crlf_lines(const Rows& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// One player, one box and one goal, so the level is valid. The pattern "@$." fits it at one place
// with 3 of 3 counted cells, hence the recurring "3, 100.00" in the expected reports.
const Rows room = {"#####", "#@$.#", "#####"};

// A level as the collection reader hands it to search_level.
LevelRead level_read(const Rows& rows, LevelCheck code, int64_t first, int64_t last, int64_t number,
                     const char* endLine) {
    LevelRead read;
    // The level made here has to be released with free_level; search_one does that once the search
    // is over.
    read.level = level_from_rows(rows);
    read.code = code;
    read.firstLine = first;
    read.lastLine = last;
    read.levelNumber = number;
    read.endLine = endLine;
    return read;
}

// Fixture for searching single files or single levels. A test sets its options, makes a pattern
// with use_pattern or use_moves, and then searches; a fresh SearchRun is built for every search
// from request_ and the options of that moment. What the run reports is compared through
// recorded.output (the pane), results() (the page) and reports_ (the recording sink).
class FileSearchTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        folder_ = make_temp_folder();
        // With HTML off make_run adds no page sink, so a test gets a results page only after
        // open_results, which turns the option on again. This has to follow CoreTest::SetUp and be
        // repeated after reset_core_state where a test wants the page off.
        searchOptions.HTML = 0;
    }
    void TearDown() override {
        // The page is still open here when a test did not get as far as results(), for example
        // after a failed ASSERT. results() sets the pointer to null, which keeps the file from
        // being closed twice.
        if (page_.file != nullptr) {
            std::fclose(page_.file);
            page_.file = nullptr;
        }
        CoreTest::TearDown();
    }

    // Makes the run's pattern from `text` with the current options, as Begin Search does.
    void use_pattern(const std::string& text) {
        CompiledPattern pattern;
        std::string paneText;
        // A failed ASSERT returns from this helper but not from the test that called it, which
        // then goes on with the pattern request_ held before.
        ASSERT_EQ(read_xsb_pattern(make_line_source(text), searchOptions, pattern, paneText),
                  xsbPatternReady);
        // The counts a match must reach are worked out here from the options as they are now. A
        // test that changes MatchPercentage has to do so before this call, or call
        // derive_match_counts again as the orientation test does.
        derive_match_counts(pattern, searchOptions);
        // This replaces the whole pattern, so anything a test sets on request_.pattern, such as
        // its stop pointer, must be set afterwards.
        request_.pattern = std::move(pattern);
    }
    void use_moves(const std::string& moves) {
        CompiledPattern pattern;
        std::string paneText;
        ASSERT_EQ(read_lurd_pattern(make_line_source(moves), searchOptions, pattern, paneText),
                  lurdPatternReady);
        derive_match_counts(pattern, searchOptions);
        request_.pattern = std::move(pattern);
    }
    // The run a file is searched in, with the current options: its reports go to the output
    // pane, to the results page when one is open and HTML is on, and to the recording sink.
    SearchRun make_run() {
        // Options are taken anew for each run, so a test can switch IgnoreInvalid, Normalize or
        // FirstMatch between two searches and keep its pattern. What was derived from the options
        // when the pattern was made is not redone here.
        request_.options = searchOptions;
        SearchRun run(request_, runControl);
        run.sinks.push_back(pane_sink(nullptr));
        // Both conditions matter: an open page with HTML off must stay empty, and with HTML on but
        // no page open there is no file to write to.
        if (page_.file != nullptr && searchOptions.HTML) {
            run.sinks.push_back(page_sink(page_));
        }
        run.sinks.push_back(recording_sink(reports_));
        return run;
    }
    FileOutcome search(const std::string& path) {
        SearchRun run = make_run();
        return search_file(run, path.c_str());
    }
    // Searches one level as the file search does, with a fresh file state.
    bool search_one(const char* path, const LevelRead& read) {
        SearchRun run = make_run();
        // A new FileSearch means that no earlier match is remembered, so the result depends on
        // this level alone.
        FileSearch file;
        const bool leave = search_level(run, path, read, file);
        // The level is freed although the read comes in as a const reference, so a LevelRead can
        // be searched once; tests in a loop build a new one for each case. A true result means
        // that the file is to be left.
        free_level(read.level);
        return leave;
    }
    // Shows a line that follows a match as the file search does; true when it was shown.
    bool show_after_match(const char* text) {
        SearchRun run = make_run();
        // The choice rests on the options and the text alone. Whether a match came before is not
        // looked at, so tests can try single lines without a pattern or a file. The text carries
        // its own "\n".
        if (!is_shown_after_match(searchOptions, text)) {
            return false;
        }
        tell_line_after_match(run.sinks, text);
        return true;
    }
    // The default name is the same for each call, so a loop over cases writes to one path again
    // and again. A test that needs a special file name passes its own.
    std::string collection(const std::string& bytes, const std::string& name = "levels.txt") {
        const std::string path = folder_ + "/" + name;
        write_file(path, bytes);
        return path;
    }
    void open_results() {
        searchOptions.HTML = 1;
        resultsPath_ = folder_ + "/results.html";
        // Mode "w" empties the file, so each case of a loop starts with a blank page. The page
        // before it must have been closed through results(), or its handle would be lost here.
        page_.file = std::fopen(resultsPath_.c_str(), "w");
        ASSERT_NE(page_.file, nullptr);
    }
    std::string results() {
        // Closing first flushes what is still buffered, otherwise the text read back could be
        // incomplete. It can be called once for each open_results, because the pointer is null
        // afterwards.
        std::fclose(page_.file);
        page_.file = nullptr;
        return read_text_file(resultsPath_);
    }

    std::string folder_;
    std::string resultsPath_;
    RunRequest request_;
    ResultsPage page_;
    RecordedReports reports_;
};

TEST_F(FileSearchTest, MatchReportInPaneAndResultsFile) {
    use_pattern("@$.");
    open_results();
    const std::string path = collection(crlf_lines(
        {"Title: First", "#####", "#@$.#", "#####", "Title: after", "", "Author: someone",
         "; comment", "#####", "#@ .#", "# $ #", "#####", "Title: not shown"}));
    EXPECT_EQ(search(path), fileDone);
    EXPECT_EQ(recorded.output, pane_report(3, "100.00", 2, 4, path, 1) + text_rendering(room) +
                                   "Title: after\n" + "Author: someone\n");
    // The page holds the same report, with "<br>" after the "\n" of every line shown below the
    // level.
    EXPECT_EQ(results(), html_report(3, "100.00", 2, 4, path, 1) + html_rendering(room) +
                             "Title: after\n<br>" + "Author: someone\n<br>");
    EXPECT_TRUE(recorded.messageBoxes.empty());
    EXPECT_EQ(runControl.stop.load(), 0);
}

// Which lines after a shown match are shown: the line that ended the level unless it is blank,
// then every skipped line up to the next level that holds a marker, or every one with Debug.
TEST_F(FileSearchTest, TrailingLines) {
    struct Case {
        const char* name;
        Rows after;
        int debug;
        std::string shown;
    };
    // Debug treats two blank lines differently. When "Title: after" ends the level, the blank line
    // below it is a skipped line and is shown; when the blank line itself ends the level, it is
    // left out even with Debug.
    const Case cases[] = {
        {"title ends the level",
         {"Title: after", "", "Author: someone", "; comment"},
         0,
         "Title: after\nAuthor: someone\n"},
        {"title ends the level, Debug",
         {"Title: after", "", "Author: someone", "; comment"},
         1,
         "Title: after\n\nAuthor: someone\n; comment\n"},
        {"empty line ends the level", {"", "Author: x", "; c"}, 0, "Author: x\n"},
        {"empty line ends the level, Debug", {"", "Author: x", "; c"}, 1, "Author: x\n; c\n"},
        {"markers anywhere, with case",
         {"", "Subtitle: a", "SubtItle: b", "; by AUTHOR: c", "author:", "TITLE:x",
          "Title :", "tItle:", "AUTHOR"},
         0,
         "Subtitle: a\n; by AUTHOR: c\nauthor:\nTITLE:x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_core_state();
        searchOptions.HTML = 0;
        searchOptions.Debug = c.debug;
        use_pattern("@$.");
        Rows lines = {"Title: above"};
        lines.insert(lines.end(), room.begin(), room.end());
        lines.insert(lines.end(), c.after.begin(), c.after.end());
        // This level does not match, so it closes the list of shown lines and "Title: below" stays
        // hidden, with Debug as well. "Title: above" stays hidden too because no match comes
        // before it.
        for (const char* line : {"#####", "#@ .#", "# $ #", "#####", "Title: below"}) {
            lines.push_back(line);
        }
        const std::string path = collection(crlf_lines(lines));
        search(path);
        EXPECT_EQ(recorded.output,
                  pane_report(3, "100.00", 2, 4, path, 1) + text_rendering(room) + c.shown);
    }
}

TEST_F(FileSearchTest, TitleAboveAMatchIsShownOnlyAfterTheMatchBeforeIt) {
    use_pattern("@$.");
    const std::string path = collection(crlf_lines(
        {"Title: one", "#####", "#@$.#", "#####", "", "Title: two", "#####", "#.$@#", "#####"}));
    search(path);
    const Rows second = {"#####", "#.$@#", "#####"};
    EXPECT_EQ(recorded.output, pane_report(3, "100.00", 2, 4, path, 1) + text_rendering(room) +
                                   "Title: two\n" + pane_report(3, "100.00", 7, 9, path, 2) +
                                   text_rendering(second));
}

TEST_F(FileSearchTest, InvalidLevelReportNamesTheReason) {
    struct Case {
        LevelCheck code;
        const char* reason;
    };
    // The last case passes the code 7, which gets the same reason as levelMoreGoals.
    const Case cases[] = {
        {levelTwoPlayers, "this level has more than one player.\r\n"},
        {levelMoreBoxes, "this level has more boxes than goals.\r\n"},
        {levelMoreGoals, "this level has more goals than boxes.\r\n"},
        {levelNoPlayer, "this level has no player.\r\n"},
        {static_cast<LevelCheck>(7), "this level has more goals than boxes.\r\n"},
    };
    use_pattern("@$.");
    searchOptions.IgnoreInvalid = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // There is no reset_core_state in this loop, so the pane is emptied by hand; the page is
        // opened again because results() closes it at the end of each case.
        recorded.output.clear();
        open_results();
        // The level would match, but an invalid level is only reported; a stop request does
        // not hold the report back.
        runControl.stop = 1;
        // False means that the file is not left, even with the stop request set: the invalid level
        // is dealt with before the request is looked at. The end line "Title: x" is missing from
        // the expected text because lines after an invalid level are not shown.
        EXPECT_FALSE(search_one("dir/f.txt", level_read(room, c.code, 5, 7, 2, "Title: x\n")));
        EXPECT_EQ(recorded.output,
                  invalid_pane(c.reason, 5, 7, "dir/f.txt") + text_rendering(room));
        EXPECT_EQ(results(), invalid_html(c.reason, 5, 7, "dir/f.txt") + html_rendering(room));
    }
}

TEST_F(FileSearchTest, IgnoreInvalidDecidesWhetherAnInvalidLevelIsSearched) {
    use_pattern("@$.");
    const Rows twoPlayers = {"######", "#@$.@#", "######"};
    const std::string path = collection(crlf_lines({"######", "#@$.@#", "######", "Title: t"}));

    // With the option at 1 the level is searched in spite of its two players and its title is
    // shown after the match. With 0 the same level is reported as invalid without being searched,
    // and the title is not shown.
    searchOptions.IgnoreInvalid = 1;
    search(path);
    EXPECT_EQ(recorded.output,
              pane_report(3, "100.00", 1, 3, path, 1) + text_rendering(twoPlayers) + "Title: t\n");

    recorded.output.clear();
    searchOptions.IgnoreInvalid = 0;
    search(path);
    EXPECT_EQ(recorded.output,
              invalid_pane("this level has more than one player.\r\n", 1, 3, path) +
                  text_rendering(twoPlayers));
}

TEST_F(FileSearchTest, StopRequestLeavesTheFileBeforeTheNextLevel) {
    use_pattern("@$.");
    runControl.stop = 1;
    EXPECT_TRUE(search_one("f.txt", level_read(room, levelValid, 1, 3, 1, "")));
    EXPECT_EQ(recorded.output, "");

    const std::string path = collection(crlf_lines({"#####", "#@$.#", "#####"}));
    search(path);
    EXPECT_EQ(recorded.output, "");
}

// A stop that reaches the matcher in the middle of a level (here, one that came after the
// per-level check) leaves the file, and the level it cut short is not reported.
TEST_F(FileSearchTest, LevelCutShortByAStopIsNotReported) {
    use_pattern("@$.");
    std::atomic<int> stopSeenByMatcher{1};
    // runControl.stop stays 0, so the check made before the level lets it through and the matcher
    // alone meets the request. The pointer is set after use_pattern, which would otherwise
    // overwrite it.
    request_.pattern.stop = &stopSeenByMatcher;
    EXPECT_TRUE(search_one("f.txt", level_read(room, levelValid, 1, 3, 1, "Title: x\n")));
    EXPECT_EQ(recorded.output, "");
}

TEST_F(FileSearchTest, NormalizeMatchesAndShowsTheNormalizedLevel) {
    const std::string path = collection(
        crlf_lines({"Title", "#######", "#@ #  #", "#######", "", "#####", "# $.#", "#####"}));
    // A single wall fits any level with a wall in it, so whether a level is reported depends here
    // on Normalize and not on the pattern. The matched count is 1 in each report.
    use_pattern("#");

    searchOptions.Normalize = 1;
    search(path);
    // Line numbers and level number are those of the level as read; the level without a
    // player is skipped without a word.
    EXPECT_EQ(recorded.output,
              pane_report(1, "100.00", 2, 4, path, 1) + text_rendering({"####", "#@ #", "####"}));

    recorded.output.clear();
    searchOptions.Normalize = 0;
    search(path);
    EXPECT_EQ(recorded.output, pane_report(1, "100.00", 2, 4, path, 1) +
                                   text_rendering({"#######", "#@ #  #", "#######"}) +
                                   pane_report(1, "100.00", 6, 8, path, 2) +
                                   text_rendering({"#####", "# $.#", "#####"}));
}

TEST_F(FileSearchTest, FirstMatchStopsAfterTheFirstShownMatch) {
    use_pattern("@$.");
    searchOptions.FirstMatch = 1;
    // The invalid level has to be reported rather than searched for this test: it shows that the
    // run reads on past the first match until it comes to a level it would have to search.
    searchOptions.IgnoreInvalid = 0;
    const std::string path =
        collection(crlf_lines({"#####", "#@$.#", "#####", "Title: one", "; c", "#####", "# $.#",
                               "#####", "", "#####", "#@$.#", "#####", "Title: three"}));
    EXPECT_EQ(search(path), fileEndsRun);
    // The trailing title and the invalid level that follows are still shown; the third level
    // is not searched.
    EXPECT_EQ(recorded.output, pane_report(3, "100.00", 1, 3, path, 1) + text_rendering(room) +
                                   "Title: one\n" +
                                   invalid_pane("this level has no player.\r\n", 6, 8, path) +
                                   text_rendering({"#####", "# $.#", "#####"}));
}

TEST_F(FileSearchTest, MoveStringVerdict) {
    struct Case {
        const char* moves;
        int lurdMatch;
        Rows level;
        long long matched;
        const char* verdict;  // null: the level is not shown
    };
    const char* const yes = "\r\nLURD string is a solution to this level!\r\n";
    const char* const no = "\r\nLURD string is NOT a solution to this level!\r\n";
    // The counts are the cells that are not floor. For "rR" the three rows give 6 + 5 + 6 = 17,
    // for "RR" 5 + 3 + 5 = 13. The added row "#$.  #" leaves a box off its goal, so the moves no
    // longer solve the level. LurdMatch then hides the match of the one-case string "RR", but the
    // mixed-case "rR" is still shown, with the negative verdict.
    const Case cases[] = {
        {"rR", 1, {"######", "#@ $.#", "######"}, 17, yes},
        {"rR", 1, {"######", "#@ $.#", "######", "#$.  #", "######"}, 17, no},
        {"RR", 1, {"#####", "#@  #", "#####"}, 13, yes},
        {"RR", 1, {"#####", "#@  #", "#####", "#$. #", "#####"}, 13, nullptr},
        {"RR", 0, {"#####", "#@  #", "#####", "#$. #", "#####"}, 13, no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moves) + " LurdMatch " + std::to_string(c.lurdMatch) + " " +
                     std::to_string(c.level.size()) + " rows");
        reset_core_state();
        // Set between the reset, which would undo it, and use_moves, which hands the options to
        // the reader.
        searchOptions.LurdMatch = c.lurdMatch;
        use_moves(c.moves);
        open_results();
        Rows lines = c.level;
        lines.push_back("Title: t");
        const std::string path = collection(crlf_lines(lines));
        search(path);
        const long long last = static_cast<long long>(c.level.size());
        if (c.verdict == nullptr) {
            EXPECT_EQ(recorded.output, "");
            // Besides checking that the page is empty, this call closes it, which the next case
            // needs before it opens the page again.
            EXPECT_EQ(results(), "");
            continue;
        }
        EXPECT_EQ(recorded.output, pane_report(c.matched, "100.00", 1, last, path, 1) + c.verdict +
                                       text_rendering(c.level) + "Title: t\n");
        // The verdict stays out of the results file.
        EXPECT_EQ(results(), html_report(c.matched, "100.00", 1, last, path, 1) +
                                 html_rendering(c.level) + "Title: t\n<br>");
    }
}

TEST_F(FileSearchTest, HiddenMoveStringMatchDoesNotCountAsFirstMatch) {
    use_moves("RR");
    searchOptions.FirstMatch = 1;
    const Rows solved = {"#####", "#@  #", "#####"};
    const std::string path =
        collection(crlf_lines({"#####", "#@  #", "#####", "#$. #", "#####", "", "#####", "#@  #",
                               "#####", "", "#####", "#@  #", "#####"}));
    EXPECT_EQ(search(path), fileEndsRun);
    EXPECT_EQ(recorded.output, pane_report(13, "100.00", 7, 9, path, 2) +
                                   "\r\nLURD string is a solution to this level!\r\n" +
                                   text_rendering(solved));
}

TEST_F(FileSearchTest, MatchPercentage) {
    struct Case {
        const char* pattern;
        int32_t percentage;
        long long matched;
        const char* shown;
    };
    // In the row "#@$.#" the pattern "#@$#" agrees in its first three cells, 3 of 4 or 75.00,
    // which just reaches 75. "@$#" agrees in two of three, 66.67, which passes 66. With no counted
    // cell the share is shown as 100.00 instead of being divided by zero.
    const Case cases[] = {
        {"@$.", 100, 3, "100.00"},
        {"#@$#", 75, 3, "75.00"},
        {"@$#", 66, 2, "66.67"},
        // Floor only, with spaces ignored: nothing is counted, every level matches.
        {"-", 100, 0, "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        recorded.output.clear();
        searchOptions.MatchPercentage = c.percentage;
        use_pattern(c.pattern);
        EXPECT_FALSE(search_one("f.txt", level_read(room, levelValid, 1, 3, 1, "")));
        EXPECT_EQ(recorded.output,
                  pane_report(c.matched, c.shown, 1, 3, "f.txt", 1) + text_rendering(room));
    }
}

TEST_F(FileSearchTest, TabInALevelRowEndsTheSearch) {
    use_pattern("@$.");
    const std::string path =
        collection(crlf_lines({"#####", "#@$.#", "#####", "", "####", "#@ #", "#\t #", "####", "",
                               "#####", "#@$.#", "#####"}));
    EXPECT_EQ(search(path), fileEndsRun);
    const std::string where = "Error: tab character found on line 7 of file \"" + path + "\"\r\n";
    EXPECT_EQ(recorded.output, pane_report(3, "100.00", 1, 3, path, 1) + text_rendering(room) +
                                   where + "line => #\t #\n\r\n");
    ASSERT_EQ(recorded.messageBoxes.size(), 1u);
    EXPECT_EQ(recorded.messageBoxes[0].first, "Error");
    EXPECT_EQ(recorded.messageBoxes[0].second,
              where +
                  "line => #\t #\n\r\nInvalid character found in leve data!  Please fix file "
                  "before continue!");
}

TEST_F(FileSearchTest, OverLongRowOrLevelEndsTheSearch) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* line;
    };
    std::string tallLevel;
    for (int i = 0; i < 501; i++) {
        tallLevel += "#@#\r\n";
    }
    // A row of 499 characters is already refused, so the limit in the message is not the longest
    // row that can be read. The second case puts the long row first, where it would begin a level.
    const Case cases[] = {
        {"row", "Title\r\n#####\r\n" + std::string(499, '#') + "\r\n#####\r\n",
         "Error: level data line longer than MAX_LEVEL_SIZE (500) on line 3 of file \"%s\"\r\n"},
        {"first row", "Title\r\n" + std::string(700, '#') + "\r\n#####\r\n",
         "Error: level data line longer than MAX_LEVEL_SIZE (500) on line 2 of file \"%s\"\r\n"},
        {"rows", "Title\r\n" + tallLevel,
         "Error: level longer than 500 rows on line 502 of file \"%s\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_core_state();
        searchOptions.HTML = 0;
        use_pattern("@$.");
        // A level that would match follows the bad one; it is never searched.
        const std::string path = collection(c.bytes + "\r\n#####\r\n#@$.#\r\n#####\r\n");
        EXPECT_EQ(search(path), fileEndsRun);
        char expected[1024];
        std::snprintf(expected, sizeof expected, c.line, path.c_str());
        EXPECT_EQ(recorded.output, expected);
        ASSERT_EQ(recorded.messageBoxes.size(), 1u);
        EXPECT_EQ(recorded.messageBoxes[0].first, "Error");
        // The box has the same text in all three cases. The line in the pane is what tells a long
        // row from too many rows and names the place.
        EXPECT_EQ(recorded.messageBoxes[0].second,
                  "level data line longer than MAX_LEVEL_SIZE (500):\n");
    }
}

TEST_F(FileSearchTest, FileThatCannotBeOpenedIsReportedAndLeft) {
    use_pattern("@$.");
    const std::string path = folder_ + "/missing.txt";
    // The outcome is fileDone, not fileEndsRun: a file that cannot be opened does not end the run,
    // and the user gets a line in the pane but no message box.
    EXPECT_EQ(search(path), fileDone);
    EXPECT_EQ(recorded.output, "Error in opening input file \"" + path + "\"\r\n");
    EXPECT_TRUE(recorded.messageBoxes.empty());
    EXPECT_EQ(runControl.stop.load(), 0);
}

TEST_F(FileSearchTest, ResultsFileEscapesPathAndTrailingLinesButNotThePane) {
    use_pattern("@$.");
    searchOptions.IgnoreInvalid = 0;
    open_results();
#ifdef _WIN32
    // Windows file names cannot hold < > or ".
    const char* const name = "R&D 'y'.txt";
    const std::string escaped = folder_ + "/R&amp;D 'y'.txt";
#else
    // The name and its escaped form belong together and have to be changed as a pair, here and in
    // the Windows branch. The apostrophe stays as it is in both the path and the title, while & <
    // > and the double quote are replaced.
    const char* const name = "R&D <x> \"y\".txt";
    const std::string escaped = folder_ + "/R&amp;D &lt;x&gt; &quot;y&quot;.txt";
#endif
    const std::string path =
        collection(crlf_lines({"#####", "#@$.#", "#####", "Title: Tom & Jerry <1> \"x\" 'y'", "",
                               "#####", "# $.#", "#####"}),
                   name);
    const Rows noPlayer = {"#####", "# $.#", "#####"};
    search(path);
    EXPECT_EQ(recorded.output, pane_report(3, "100.00", 1, 3, path, 1) + text_rendering(room) +
                                   "Title: Tom & Jerry <1> \"x\" 'y'\n" +
                                   invalid_pane("this level has no player.\r\n", 6, 8, path) +
                                   text_rendering(noPlayer));
    EXPECT_EQ(results(), html_report(3, "100.00", 1, 3, escaped, 1) + html_rendering(room) +
                             "Title: Tom &amp; Jerry &lt;1&gt; &quot;x&quot; 'y'\n<br>" +
                             invalid_html("this level has no player.\r\n", 6, 8, escaped) +
                             html_rendering(noPlayer));
}

// With HTML off nothing goes to the results file, even when one is open: the run has no page.
TEST_F(FileSearchTest, HtmlOffWritesNothingToTheResultsFile) {
    use_pattern("@$.");
    searchOptions.IgnoreInvalid = 0;
    open_results();
    // open_results has turned HTML on, so it must be turned off after that call and before the run
    // is made.
    searchOptions.HTML = 0;
    const std::string path = collection(
        crlf_lines({"#####", "#@$.#", "#####", "Title: t", "", "#####", "# $.#", "#####"}));
    EXPECT_EQ(search(path), fileDone);
    EXPECT_TRUE(show_after_match("Author: A\n"));
    EXPECT_NE(recorded.output, "");
    EXPECT_EQ(results(), "");
}

TEST_F(FileSearchTest, PrintTrailingLine) {
    open_results();
    EXPECT_FALSE(show_after_match("; plain comment\n"));
    EXPECT_TRUE(show_after_match("Author: A & B\n"));
    searchOptions.Debug = 1;
    EXPECT_TRUE(show_after_match("\n"));
    // The plain comment left no trace, and the blank line shown under Debug adds just its "\n". On
    // the page that line becomes "\n<br>".
    EXPECT_EQ(recorded.output, "Author: A & B\n\n");
    EXPECT_EQ(results(), "Author: A &amp; B\n<br>\n<br>");
}

// A marker counts anywhere in the line, in its three spellings only, and only with its colon.
TEST_F(FileSearchTest, TrailingLineMarkers) {
    // "::Title::" passes because "Title:" lies inside it, while "Authors: x" fails because the s
    // comes between the marker and its colon. Debug is off here; with it on, every line would be
    // shown.
    const struct {
        const char* line;
        bool shown;
    } cases[] = {
        {"Title: x\n", true},  {"; see AUTHOR:me\n", true},
        {"author:\n", true},   {"::Title::\n", true},
        {"tItle: x\n", false}, {"Title x\n", false},
        {"itle: x\n", false},  {"uthor: x\n", false},
        {":title\n", false},   {"Authors: x\n", false},
        {"\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        recorded.output.clear();
        EXPECT_EQ(show_after_match(c.line), c.shown);
        EXPECT_EQ(recorded.output, c.shown ? c.line : "");
    }
}

TEST_F(FileSearchTest, SinksHearOfEachReportedLevelWithTheLinesShownAfterIt) {
    use_pattern("@$.");
    searchOptions.IgnoreInvalid = 0;
    const std::string path = collection(crlf_lines(
        {"#####", "#@$.#", "#####", "Title: one", "; comment", "Author: A", "", "#####", "# $.#",
         "#####", "Title: not shown", "#####", "#@$.#", "#####", "Title: three"}));
    search(path);
    ASSERT_EQ(reports_.levels.size(), 3u);
    const RecordedReport& first = reports_.levels[0];
    EXPECT_EQ(first.path, path);
    EXPECT_EQ(std::vector<int64_t>({first.firstLine, first.lastLine, first.levelNumber}),
              std::vector<int64_t>({1, 3, 1}));
    EXPECT_EQ(first.rows, room);
    EXPECT_EQ(first.shownLines, (Rows{"Title: one", "Author: A"}));
    EXPECT_EQ(first.invalidReason, "");
    EXPECT_EQ(first.match.matchedCount, 3);
    EXPECT_EQ(first.percentage, 100.0);
    // The sink gets the reason without the line end that the pane's text has after it. Likewise
    // the shown lines are recorded without "\n".
    EXPECT_EQ(reports_.levels[1].invalidReason, "this level has no player.");
    EXPECT_EQ(reports_.levels[1].rows, (Rows{"#####", "# $.#", "#####"}));
    // "Title: not shown" follows an invalid level, so it is attached neither to that level nor to
    // the match before it. The invalid level does take a number, which makes the last one number
    // 3.
    EXPECT_EQ(reports_.levels[1].shownLines, Rows{});
    EXPECT_EQ(reports_.levels[2].levelNumber, 3);
    EXPECT_EQ(reports_.levels[2].shownLines, Rows{"Title: three"});
}

// For an asymmetric pattern, from XSB text and from a move string, at 100% and at a
// percentage, with and without normalization: a level made for each of the eight orientations
// is matched in that orientation, at the window where it was put, by the fast matcher and by
// the literal one.
TEST_F(FileSearchTest, ReportsTheOrientationAndWindowOfEachMatch) {
    struct Case {
        const char* pattern;
        bool moves;
        bool atPercentage;
        bool normalize;
    };
    const Case cases[] = {
        {"#$.\n *", false, false, false}, {"#$.\n *", false, false, true},
        {"#$.\n *", false, true, false},  {"#$.\n *", false, true, true},
        {"rRuuLL", true, false, false},   {"rRuuLL", true, false, true},
        {"rRuuLL", true, true, false},    {"rRuuLL", true, true, true},
    };
    for (int engine = 0; engine < 2; engine++) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.pattern) +
                         (c.atPercentage ? " at a percentage" : " at 100%") +
                         (c.normalize ? ", normalized" : "") +
                         (engine == 1 ? ", literal matcher" : ", fast matcher"));
            reset_core_state();
            // request_ belongs to the fixture and is not touched by reset_core_state, so the
            // engine is set in every case. reports_ is renewed for the same reason, as the levels
            // are counted below.
            request_.engine.literalReaderAndMatcher = engine == 1;
            reports_ = RecordedReports{};
            c.moves ? use_moves(c.pattern) : use_pattern(c.pattern);
            // The percentage depends on the number of counted cells, which is known once the
            // pattern is made. With 4 counted cells it is 3 * 100 / 4 = 75, which 3 matching cells
            // reach and 2 do not.
            const int64_t counted = request_.pattern.countedCells;
            // The highest whole percentage that one cell fewer than all still reaches.
            const int32_t percentage =
                c.atPercentage ? static_cast<int32_t>((counted - 1) * 100 / counted) : 100;
            searchOptions.MatchPercentage = percentage;
            searchOptions.Normalize = c.normalize;
            // use_pattern and use_moves derived the counts from the options before the percentage
            // and Normalize were set, so they are derived again.
            derive_match_counts(request_.pattern, searchOptions);
            // All eight orientations must differ, or a level made for one could rightly be
            // reported as another and the check of match.variant would mean nothing.
            for (int j = 0; j < 8; j++) {
                for (int k = 0; k < j; k++) {
                    ASSERT_NE(level_rows(request_.pattern.patternVariants[j].get()),
                              level_rows(request_.pattern.patternVariants[k].get()));
                }
            }

            // Each level: floor with walls in its first cell and its last column, which
            // normalization drops. The move-string pattern holds its player inside its own walls;
            // the XSB pattern is put in a walled room with a player in its corner. At a percentage
            // the level lacks the pattern's first goal.
            const int roomTop = 2;
            const int roomLeft = 3;
            Rows lines;
            int expected[8][2];
            for (int k = 0; k < 8; k++) {
                Rows level(20, std::string(24, ' '));
                level[0][0] = '#';
                for (std::string& row : level) {
                    row.back() = '#';
                }
                // The place shifts with k so that a mixed-up row and column, or an orientation
                // reported at another's window, shows up. In the walled room the pattern moves 4
                // further down and right, which keeps it clear of the border and the player.
                int top = 2 + k % 3;
                int left = 3 + k;
                int originRow = top;
                int originCol = left;
                if (!c.moves) {
                    for (int r = 0; r < 14; r++) {
                        for (int col = 0; col < 18; col++) {
                            const bool border = r == 0 || r == 13 || col == 0 || col == 17;
                            level[roomTop + r][roomLeft + col] = border ? '#' : ' ';
                        }
                    }
                    level[roomTop + 1][roomLeft + 1] = '@';
                    top += 4;
                    left += 4;
                    originRow = roomTop;
                    originCol = roomLeft;
                }
                const Rows variant = level_rows(request_.pattern.patternVariants[k].get());
                // At 100% this starts as true and the level gets an exact copy. At a percentage
                // the first plain goal becomes floor and the flag stops further changes, so
                // exactly one counted cell is lost.
                bool damaged = !c.atPercentage;
                for (std::size_t r = 0; r < variant.size(); r++) {
                    for (std::size_t col = 0; col < variant[r].size(); col++) {
                        char cell = variant[r][col];
                        if (cell == '.' && !damaged) {
                            cell = ' ';
                            damaged = true;
                        }
                        level[top + r][left + col] = cell;
                    }
                }
                // Normalization moves the origin to the corner of what it keeps. For the XSB
                // pattern and k = 7, top is 2 + 1 + 4 = 7 and left 3 + 7 + 4 = 14; less the room's
                // corner at 2, 3 that gives 5, 11. A move string keeps its own walls as the
                // border, so its window starts at 0, 0.
                expected[k][0] = c.normalize ? top - originRow : top;
                expected[k][1] = c.normalize ? left - originCol : left;
                lines.insert(lines.end(), level.begin(), level.end());
                lines.push_back("Title: orientation " + std::to_string(k));
                lines.push_back("");
            }
            search(collection(crlf_lines(lines)));

            ASSERT_EQ(reports_.levels.size(), 8u);
            for (int k = 0; k < 8; k++) {
                SCOPED_TRACE("orientation " + std::to_string(k));
                const RecordedReport& report = reports_.levels[k];
                const Level* variant = request_.pattern.patternVariants[k].get();
                EXPECT_EQ(report.shownLines, Rows{"Title: orientation " + std::to_string(k)});
                EXPECT_EQ(report.match.variant, k);
                // Zero for the pattern's row and column, with the variant's full size, means that
                // the whole orientation lies inside the level and no part hangs over an edge.
                EXPECT_EQ(std::vector<int32_t>({report.match.levelRow, report.match.levelCol,
                                                report.match.rows, report.match.cols,
                                                report.match.patternRow, report.match.patternCol}),
                          std::vector<int32_t>({expected[k][0], expected[k][1], variant->rows,
                                                variant->cols, 0, 0}));
                EXPECT_EQ(report.match.matchedCount, c.atPercentage ? counted - 1 : counted);
                EXPECT_NEAR(report.percentage,
                            100.0 * static_cast<double>(report.match.matchedCount) /
                                static_cast<double>(counted),
                            1e-9);
                // The window lies in the level as shown.
                const Rows& rows = report.rows;
                ASSERT_GE(static_cast<int32_t>(rows.size()), expected[k][0] + variant->rows);
                ASSERT_GE(static_cast<int32_t>(rows[0].size()), expected[k][1] + variant->cols);
                // A normalized move-string level shrinks to the pattern itself and a normalized
                // XSB level to the room of 14 rows; without normalization all 20 rows are shown.
                EXPECT_EQ(rows.size(), c.normalize ? (c.moves ? variant->rows : 14) : 20);
            }
        }
    }
}

}  // namespace
