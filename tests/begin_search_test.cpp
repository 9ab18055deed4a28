// Tests of Begin Search and Stop Search: input errors, pattern choice, debug report, worker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/options.h"
#include "core_test.h"
#include "search/begin_search.h"
#include "search/debug_report.h"
#include "search/run_control.h"

namespace {

// Checks Begin Search from the typed folder and pattern to the text in the output pane. The
// fixture writes a folder with one small level, and its begin() hooks the recording front end to
// copy what the worker is handed before the worker runs. The worker runs on the calling thread, so
// when begin() returns the run is over and its output can be compared at once. The tests share the
// globals recorded, searchOptions and runControl; those that loop over unrelated cases reset them
// for each case and then set their options again.
const std::string& beginLine = searchBeginsLine;
const std::string& endLine = searchEndsLine;
// These are references, not copies: binding one does not read the string, so it does not matter
// which source file's globals are initialized first.
const std::string& noMoveString = noMoveStringText;

// What the worker was handed: the request's folder and pattern.
struct SeenRequest {
    // Counts runs handed over since the fixture was made. It tells "no worker was started" from
    // "the worker got the same request again", which the other fields cannot.
    int workers = 0;
    std::string folder;
    Rows rows;
    bool fromLurd = false;
    std::string moves;
    int64_t countedCells = 0;
    int64_t tiles = 0;
    int64_t spaces = 0;
    double matchingPercentage = 0.0;
    std::string debugReport;
};

class BeginSearchTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        folder_ = make_temp_folder();
        levels_ = path_in(folder_, "levels.txt");
        // The one level is 3 rows by 5 columns and holds "@$." in its middle row, so that pattern
        // matches as typed, without turning.
        write_file(levels_, "#####\r\n#@$.#\r\n#####\r\n");
        // The 3 is the number of pattern cells that match, and 1 to 3 are the level's lines in the
        // file. A pattern with another number of cells needs another expected report.
        report_ = pane_match_report(3, "100.00", 1, 3, levels_, 1) +
                  text_rendering({"#####", "#@$.#", "#####"});
    }

    // Begin Search as the window asks for it, with the current options; what the worker is
    // handed is kept in seen_.
    BeginOutcome begin(const std::string& folder, const std::string& pattern) {
        // Set on each call, because reset_core_state replaces `recorded` and the hook with it. The
        // values are copied out, so the tests can look at them after the run has ended.
        recorded.onWorker = [this](const RunRequest& request) {
            const CompiledPattern& p = request.pattern;
            seen_.workers++;
            seen_.folder = request.folder;
            seen_.rows = level_rows(p.currentPattern.get());
            seen_.fromLurd = p.patternFromLurd;
            seen_.moves = p.lurdString;
            seen_.countedCells = p.countedCells;
            seen_.tiles = p.totalNumOfTiles;
            seen_.spaces = p.totalNumOfSpaces;
            seen_.matchingPercentage = p.numOfTilesMatchingPercentage;
            // Built from the very request the worker gets, so a test can compare the pane with it
            // without spelling out the whole report.
            seen_.debugReport = debug_report_text(request.options, p);
        };
        // The request starts with an empty pattern; Begin Search fills it from the text.
        return begin_search(test_request(folder, CompiledPattern{}), pattern);
    }

    SeenRequest seen_;
    std::string folder_;
    std::string levels_;
    // The pane report of the one level of levels_ with a three-cell pattern, and its rows.
    std::string report_;
};

TEST_F(BeginSearchTest, RunsTheWholeSearch) {
    const BeginOutcome outcome = begin(folder_, "@$.");
    EXPECT_EQ(outcome.result, beginStarted);
    // An exact comparison: any additional line in the pane, even a harmless one, fails here.
    EXPECT_EQ(recorded.output, beginLine + report_ + endLine);
    EXPECT_EQ(seen_.folder, folder_);
    EXPECT_EQ(runControl.running.load(), 0);
    EXPECT_EQ(recorded.openedFiles.size(), 1u);
    EXPECT_TRUE(recorded.messageBoxes.empty());
}

// The cases also fix which error wins when several apply. The folder is judged before the pattern,
// so those cases leave the pane empty. Where the pane holds noMoveString, the move-string reader
// was tried after XSB had failed, yet the message is still the one for the XSB error.
TEST_F(BeginSearchTest, InputErrorsStartNothing) {
    struct Case {
        const char* name;
        std::string folder;
        std::string pattern;
        int32_t addWall;
        const char* message;
        std::string pane;
    };
    // Kept in a named string because the cases store only its c_str(), so it must live as long as
    // they do.
    const std::string tooLarge =
        "The Sokoban Pattern is too large: at most 500 lines and 500 columns.";
    std::string tallPattern;
    // One row more than the limit of 500; the 501-column cases do the same for width.
    for (int i = 0; i < 501; i++) {
        tallPattern += "#\n";
    }
    const Case cases[] = {
        {"no folder", "", "@$.", 1, "Searching Path not specified.", ""},
        {"no folder and no pattern", "", "", 1, "Searching Path not specified.", ""},
        {"missing folder", folder_ + "/nope", "@$.", 1, "Search Path not found.", ""},
        {"a file", levels_, "@$.", 1, "Search Path not found.", ""},
        {"empty pattern", folder_, "", 1, "XSB or LURD Sokoban Pattern not found.", noMoveString},
        {"words only", folder_, "; some words\r\n12", 1, "XSB or LURD Sokoban Pattern not found.",
         noMoveString},
        {"two rows without added wall", folder_, "#$#\n#.#", 0,
         "A Sokoban Pattern should have at least 3 lines and 3 columns.", noMoveString},
        {"tab in a row", folder_, "#\n#\t$", 1, "Invalid character found in the Sokoban Pattern.",
         "Error: invalid character \"\t\" in input file on line 2\n\r\nindex=1\r\nline=#\t$\r\n" +
             noMoveString},
        {"501 rows", folder_, tallPattern, 1, tooLarge.c_str(), noMoveString},
        {"501 columns", folder_, std::string(501, '#'), 1, tooLarge.c_str(), noMoveString},
        {"row length before its characters", folder_,
         std::string(250, '#') + "\t" + std::string(250, '#'), 1, tooLarge.c_str(), noMoveString},
        {"tab in an earlier row", folder_, "#\t#\n" + std::string(501, '#'), 1,
         "Invalid character found in the Sokoban Pattern.",
         "Error: invalid character \"\t\" in input file on line 1\n\r\nindex=1\r\nline=#\t#\r\n" +
             noMoveString},
        {"malformed library", folder_, "Pattern: a\n#$\n\nPattern: b\nPercentage: 0\n$$\n", 1,
         "the pattern text:5: the value \"0\" is not a whole number from 1 to 100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case an empty recording. The fixture's folder is not touched, so folder_ and
        // levels_ stay valid.
        reset_core_state();
        searchOptions.AddWall = c.addWall;
        const BeginOutcome outcome = begin(c.folder, c.pattern);
        EXPECT_EQ(outcome.result, beginInputError);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(recorded.output, c.pane);
        EXPECT_EQ(runControl.running.load(), 0);
        EXPECT_TRUE(recorded.openedFiles.empty());
    }
}

// A pattern text with Pattern: lines is a library: every pattern of it in one run, each level
// reported once with the names it holds, and the counts at the end.
TEST_F(BeginSearchTest, PatternTextWithPatternLinesIsALibrary) {
    // Goes round begin(), so no hook is set and seen_ stays at its defaults; the checks rest on
    // the pane alone.
    const BeginOutcome outcome =
        begin_search(test_request(folder_, CompiledPattern{}),
                     "; two of them\nPattern: goal\n$.\n\nPattern: two boxes\n$$\n");
    EXPECT_EQ(outcome.result, beginStarted);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // output begins with the line.
    EXPECT_EQ(recorded.output.rfind(beginLine, 0), 0u) << recorded.output;
    EXPECT_NE(recorded.output.find("Patterns found: goal\r\nWe have a matched level"),
              std::string::npos);
    // The pattern "$." has two cells, and both match in the level as it stands. "$$" finds
    // nothing, because the level has a single box, yet it still gets its row of zeros in the
    // counts.
    EXPECT_NE(recorded.output.find("goal: matchedCount = 2, Matched 100.00%, as typed\r\n"),
              std::string::npos);
    EXPECT_NE(recorded.output.find("       1       1  goal\r\n       0       0  two boxes\r\n"),
              std::string::npos);
    EXPECT_EQ(recorded.output.substr(recorded.output.size() - endLine.size()), endLine);
}

// XSB has the first claim on the text; a text that is no usable XSB pattern but holds a move
// string is searched with the pattern of the string.
TEST_F(BeginSearchTest, XsbIsTriedBeforeTheMoveString) {
    struct Case {
        const char* name;
        std::string pattern;
        int32_t addWall;
        bool fromLurd;
        const char* moves;
        std::string paneBeforeBeginLine;
    };
    // In the first case the valid XSB rows win although the move string stands above them. In the
    // others XSB fails, by absence, by a tab or by size, and the move string is used. What the XSB
    // reader wrote on the way stays in the pane, and the all-lower-case "lurd" adds a notice
    // without being refused.
    const Case cases[] = {
        {"XSB below a move string", "rR\n\n@$.\n", 1, false, "", ""},
        {"move string alone", "rR", 1, true, "rR", ""},
        {"move string above a row with a tab", "rR\n#\t", 1, true, "rR",
         "Error: invalid character \"\t\" in input file on line 2\n\r\nindex=1\r\nline=#\t\r\n"},
        {"move string below a pattern too small without added wall", "#$#\n#.#\n\nlurd", 0, true,
         "lurd", "LURD input is either all upper or all lower cases.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_core_state();
        searchOptions.AddWall = c.addWall;
        searchOptions.HTML = 0;
        const BeginOutcome outcome = begin(folder_, c.pattern);
        EXPECT_EQ(outcome.result, beginStarted);
        EXPECT_EQ(seen_.fromLurd, c.fromLurd);
        // For an XSB pattern the move string is not checked; the empty entry in the table only
        // fills the column.
        if (c.fromLurd) {
            EXPECT_EQ(seen_.moves, c.moves);
        }
        // If the begin line were missing, find would give npos and the whole output would be
        // compared, so a failure shows all of it.
        EXPECT_EQ(recorded.output.substr(0, recorded.output.find(beginLine)),
                  c.paneBeforeBeginLine);
        EXPECT_NE(recorded.output.find(endLine), std::string::npos);
    }
}

TEST_F(BeginSearchTest, DebugReportStandsRightBeforeTheBeginLine) {
    searchOptions.Debug = 1;
    searchOptions.HTML = 0;
    ASSERT_EQ(begin(folder_, "@$.").result, beginStarted);
    // The XSB reader's trace, then the report, then the run.
    EXPECT_EQ(recorded.output, "\r\nXSB pattern has row = 1, col = 3\r\n\r\n@$.\r\n\r\n" +
                                   seen_.debugReport + beginLine + report_ + endLine);
    // Guards the comparison above, which would also hold if the report were empty on both sides.
    EXPECT_NE(seen_.debugReport.find("\r\ntotalNumOfTiles = 3\r\n"), std::string::npos);
}

TEST_F(BeginSearchTest, SpacesAreAddedToTheCountsOncePerSearch) {
    searchOptions.IgnoreSpace = 0;
    searchOptions.HTML = 0;
    // No reset between the passes: counts carried over from the first search would show in the
    // second.
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(begin(folder_, "@-$.").result, beginStarted);
        // "@-$." has three tiles and one floor cell. With IgnoreSpace off the floor counts too, so
        // 3 + 1 = 4 cells are counted and the threshold below is 4 as well. Adding the spaces
        // twice would give 5.
        EXPECT_EQ(seen_.countedCells, 4);
        EXPECT_EQ(seen_.tiles, 3);
        EXPECT_EQ(seen_.spaces, 1);
        EXPECT_DOUBLE_EQ(seen_.matchingPercentage, 4.0);
    }
}

TEST_F(BeginSearchTest, RefusedMoveStringStartsNothing) {
    struct Case {
        const char* name;
        std::string pattern;
        const char* message;
    };
    // 250000 moves is one more than the limit. One push right and 600 steps left span more than
    // 500 columns. In "lLR" the third move would push a box to the right from the cell the player
    // has just left, which must be empty, so the message names move 3.
    const Case cases[] = {
        {"longer than 249999 moves", std::string(250000, 'l'),
         "LURD string is longer than 249999 moves.\r\n"},
        {"too large an area", "R" + std::string(600, 'l'),
         "LURD string covers too large an area.\r\n"},
        {"impossible sequence", "lLR", "3: invalid character sequence!  $ at the map"},
    };
    searchOptions.HTML = 0;
    // A good run first, so that seen_ holds known values that a wrongly started worker would
    // overwrite.
    ASSERT_EQ(begin(folder_, "@$.").result, beginStarted);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the text is cleared. A full reset would also drop the options set above.
        recorded.output.clear();
        const BeginOutcome outcome = begin(folder_, c.pattern);
        EXPECT_EQ(outcome.result, beginInvalidMoveString);
        // Looks for the message inside the pane, because the XSB reader may write there before the
        // move string is refused.
        EXPECT_NE(recorded.output.find(c.message), std::string::npos) << recorded.output;
        EXPECT_EQ(recorded.output.find(beginLine), std::string::npos);
        EXPECT_EQ(runControl.running.load(), 0);
        // No worker was handed anything since the run before.
        EXPECT_EQ(seen_.workers, 1);
        EXPECT_EQ(seen_.rows, Rows{"@$."});
        EXPECT_FALSE(seen_.fromLurd);
    }
}

TEST_F(BeginSearchTest, WorkerThatCannotStartLeavesNoRunBehind) {
    // start_worker then returns before it calls the hook or the body, so Begin Search itself has
    // to put the running flag back.
    recorded.workerFails = true;
    const BeginOutcome outcome = begin(folder_, "@$.");
    EXPECT_EQ(outcome.result, beginWorkerFailed);
    EXPECT_FALSE(outcome.message.empty());
    EXPECT_EQ(runControl.running.load(), 0);
    EXPECT_EQ(recorded.output.find(beginLine), std::string::npos);

    // Nothing is left busy: the next Begin Search runs.
    recorded.workerFails = false;
    EXPECT_EQ(begin(folder_, "@$.").result, beginStarted);
    EXPECT_NE(recorded.output.find(beginLine), std::string::npos);
}

TEST_F(BeginSearchTest, NothingHappensWhileARunIsInProgress) {
    runControl.running = 1;
    // Both inputs are empty on purpose: if they were checked before the running flag, the result
    // would be an input error and not beginBusy.
    const BeginOutcome outcome = begin("", "");
    EXPECT_EQ(outcome.result, beginBusy);
    EXPECT_EQ(seen_.workers, 0);
    EXPECT_EQ(recorded.output, "");
    // The refused call must leave the flag alone, since it belongs to the run in progress.
    EXPECT_EQ(runControl.running.load(), 1);
}

TEST_F(BeginSearchTest, StopSearchActsOnlyDuringARun) {
    stop_search();
    EXPECT_EQ(recorded.output, "");
    // A stop flag left set while idle could be taken for a request to stop a later run.
    EXPECT_EQ(runControl.stop.load(), 0);

    // The stop line is the worker's to write, when it stops.
    runControl.running = 1;
    stop_search();
    EXPECT_EQ(recorded.output, "");
    // The running flag was set by hand and no worker exists, so nothing consumes the two flags
    // before they are checked.
    EXPECT_EQ(runControl.stop.load(), 1);
    EXPECT_EQ(runControl.stopLinePending.load(), 1);
}

}  // namespace
