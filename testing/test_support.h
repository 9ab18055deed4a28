// test_support.h: the recording front end the core runs on in tests, benchmarks and tools, and
// helpers for grids, patterns, files and folders.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/limits.h"
#include "base/options.h"
#include "grid/level.h"
#include "match/compiled_pattern.h"
#include "report/search_report.h"
#include "search/run_request.h"

// The recording front end: everything is recorded in `recorded`, whichever front end a call
// names.
struct Frontend {};

// What the core asked of its front end.
struct RecordedFrontend {
    std::string output;
    std::vector<std::string> titles;
    std::vector<std::pair<std::string, std::string>> messageBoxes;
    std::vector<std::string> openedFiles;
    bool workerFails = false;
    // Called with the worker's argument (the RunRequest of the run) before the worker runs, so
    // that a test can look at what Begin Search made.
    std::function<void(const RunRequest& request)> onWorker;
    // The file the output pane stands for, as a redirected standard output would be; none when
    // empty.
    std::string outputFile;
    // Set to keep message boxes off standard error (the fuzzers run millions of them).
    bool quiet = false;
    // Called after a text has been recorded, so that a test can act in the middle of a run
    // (ask for a stop, remove a file) the way the user or another program would.
    std::function<void(const std::string& text)> onOutput;
    std::function<void(const std::string& title)> onTitle;
};

extern RecordedFrontend recorded;

// What the runs of tests take where a front end would give its own: a scratch folder that
// stands for the program's (the results page goes there, and the tiles come from there), and
// the longest path the walk joins (the window's limit unless a tool asks for more).
struct TestRunSettings {
    std::string programFolder;
    std::size_t maxPathLength = searchPathLimit;
};

extern TestRunSettings testRun;

// Puts the options, the run control and the recording back to their start values.
void reset_core_state();

// A request for a run over `folder` with `pattern` and the current searchOptions, as the window
// would make it, with its results page and tiles in testRun.programFolder and its paths limited
// to testRun.maxPathLength.
RunRequest test_request(const std::string& folder, CompiledPattern pattern);
// Runs `request` on the calling thread as the worker would, from runControl.running set.
void run_request(RunRequest& request);

// A reported level as a sink was told of it, with the lines shown after it.
struct RecordedReport {
    std::string path;
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    int64_t levelNumber = 0;
    // Empty for a match; for an invalid level, why it is invalid, without its line end.
    std::string invalidReason;
    std::vector<std::string> rows;
    std::vector<std::string> shownLines;
    MatchResult match;
    double percentage = 0.0;
    bool fromMoves = false;
    bool solves = false;
    // For a match in a library search: each pattern found, in the library's order.
    struct Hit {
        std::string name;
        MatchResult match;
        double percentage = 0.0;
        bool normalized = false;
        bool fromMoves = false;
        bool solves = false;
    };
    std::vector<Hit> hits;
};

// What a recording sink was told.
struct RecordedReports {
    std::vector<RecordedReport> levels;
    std::vector<RunTotals> ends;
    int64_t filesEnded = 0;
};

// A sink that records into `reports`.
ReportSink recording_sink(RecordedReports& reports);

// A grid's rows, top to bottom.
using Rows = std::vector<std::string>;

// The texts the core writes to the output pane and the results file, spelled out as the user
// sees them, for the tests to compare against.

// The lines that open, close and stop a run.
extern const std::string searchBeginsLine;
extern const std::string searchEndsLine;
extern const std::string searchStoppedLine;
// What the move-string reader writes when it gives up on each notation, and all three
// together: the text of a pattern that holds no move string.
extern const std::string noPlainLurdLine;
extern const std::string noChineseLurdLine;
extern const std::string noArrowLurdLine;
extern const std::string noMoveStringText;

// The pane head of a shown match, up to "(Level n in the file.)"; `percent` as shown
// ("100.00").
std::string pane_match_report(long long matched, const std::string& percent, long long first,
                              long long last, const std::string& path, long long number);
// The same head in the results file; `path` as the page shows it (escaped).
std::string page_match_report(long long matched, const std::string& percent, long long first,
                              long long last, const std::string& path, long long number);
// A level's rows as the pane shows them.
std::string text_rendering(const Rows& rows);
// A level as the results page shows it: one tile picture per cell, then a preformatted copy.
std::string html_rendering(const Rows& rows);

// The pattern `rows` made ready for a search with `options`, as a reader and Begin Search make
// it: counted, turned into its eight orientations, thresholds derived.
CompiledPattern pattern_from_rows(const Rows& rows, const SearchOptions& options);

// A new Level from rows written top to bottom; short rows are padded with floor.
Level* level_from_rows(const std::vector<std::string>& rows);
// A random room of `rows` x `cols` walled round, one inside cell in `wallOneIn` a wall, with a
// player and two to four boxes and as many goals on its floor.
std::vector<std::string> random_walled_room(std::mt19937& random, int rows, int cols,
                                            int wallOneIn);
// `rows` with the short ones padded with floor, as level_from_rows stores them.
std::vector<std::string> padded_rows(std::vector<std::string> rows);
// The rows of a Level, top to bottom.
std::vector<std::string> level_rows(const Level* level);

// A fresh, empty folder under the system's temporary folder, ending without a separator.
std::string make_temp_folder();
// The path of `relative` (names joined with '/') below `folder`, joined as the walk joins them:
// with the system's path separator.
std::string path_in(const std::string& folder, const std::string& relative);
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
// Reads a file written in text mode as the program's text: on Windows CR LF becomes LF.
std::string read_text_file(const std::string& path);
