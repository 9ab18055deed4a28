// search_report.h: what a search tells as it goes, and the sinks that take it. The output pane
// (pane_sink.h) and the results page (page_sink.h) are sinks; a front end may add its own (the
// command line's JSON report). A new kind of report is a new sink: the search tells every sink
// the same things in the same order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/options.h"
#include "grid/cell_marks.h"
#include "grid/level.h"
#include "grid/match_result.h"
#include "report/level_stats.h"
#include "report/report_text.h"

// What a run searches for and where its page goes, told as it begins.
struct RunHeading {
    const std::string* folder = nullptr;
    // The pattern as read (for a move string, the board the moves cover); null for a library.
    const Level* pattern = nullptr;
    // For a library search: the names of its patterns, in order; else null.
    const std::vector<std::string>* libraryNames = nullptr;
    // The filter on what a level is (--where) as written, or null.
    const std::string* filter = nullptr;
    // The move string the pattern came from, or null.
    const std::string* moves = nullptr;
    // The move string is of one case only (matches it does not solve are not reported).
    bool movesOneCase = false;
    int64_t countedCells = 0;
    const SearchOptions* options = nullptr;
    bool markMatches = false;
    // The results page, or null when none is written.
    const std::string* resultsPath = nullptr;
};

// One pattern of a library found in a level: its name, the grid it was matched on (the level as
// read, or reduced to its player's area when the pattern normalizes), the placement, and for a
// move string the verdict.
struct PatternHit {
    const char* name = "";
    int patternIndex = 0;
    const Level* level = nullptr;
    bool normalized = false;
    MatchResult match;
    double percentage = 0.0;
    const char* orientationName = "";
    bool partial = false;
    // How the placement treated each cell, when the run marks its matches (else null).
    const CellMarks* marks = nullptr;
    bool fromMoves = false;
    bool solves = false;
    // With --best: the number of placements that pass (the match is the best of them); else 0.
    int64_t placementsPassing = 0;
};

// One reported level: a match, or an invalid level. Its pointers are valid during the call.
struct LevelReport {
    const char* path = "";
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    int64_t levelNumber = 0;
    // The level as shown: after normalization when Normalize is on.
    const Level* level = nullptr;
    // For an invalid level, why it is invalid (ended by CR LF); null for a match.
    const char* invalidReason = nullptr;
    // For a match: the accepted placement, its percentage as the report gives it, the name of
    // its orientation, whether the pattern lay only partly on the level, and, when the run
    // marks its matches, how the placement treated each cell (else null).
    MatchResult match;
    double percentage = 0.0;
    const char* orientationName = "";
    bool partial = false;
    const CellMarks* marks = nullptr;
    // For a match of a pattern made from a move string: the verdict on the string.
    bool fromMoves = false;
    bool solves = false;
    // With --best: the number of placements that pass (the match is the best of them); else 0.
    int64_t placementsPassing = 0;
    // A level that passed the run's filter, in a run with no pattern (the fields of a match above
    // are then unused).
    bool selected = false;
    // The level as the reader cut it, when the run keeps it for a sink (RunRequest::levelsAsRead),
    // else null.
    const Level* asRead = nullptr;
    // For a match in a library search: the patterns found, in the library's order (the fields
    // of a single match above are then unused); null otherwise.
    const std::vector<PatternHit>* hits = nullptr;
};

// A level row that ends the run: a tab in it, or a row or level too large.
struct RowErrorReport {
    RowError error = rowHasTab;
    const char* path = "";
    int64_t line = 0;
    // The offending row as read.
    const char* rowText = "";
};

// A level or a file that a run did not search: a level with a row its reader could not take (a
// row error), or a collection file that could not be opened.
struct PassedOver {
    std::string path;
    // For a level: its number in its file, its lines, and the row error with its line; 0 for a
    // file.
    int64_t levelNumber = 0;
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    int64_t line = 0;
    RowError error = rowHasTab;
};

// One line (without line end) naming what a run passed over and why: 'level 3 (lines 10 to 14)
// of "PATH": tab character found on line 12', or '"PATH": the file cannot be opened'.
std::string passed_over_text(const PassedOver& passed);
// The heading of a list of what a run that kept going passed over, without line end:
// "Passed over (--keep-going): 2 levels, 1 file".
std::string passed_over_heading(const std::vector<PassedOver>& passedOver);

// How often a pattern of a library was found: in how many levels and how many files.
struct PatternCount {
    std::string name;
    int64_t levels = 0;
    int64_t files = 0;
};

// The table of a library search's counts for the output pane, lines ended by CR LF: a heading,
// then one line a pattern, "LEVELS FILES NAME", the numbers right-aligned.
std::string pattern_counts_text(const std::vector<PatternCount>& counts);

// How a run ended.
struct RunTotals {
    int64_t filesSearched = 0;
    int64_t levelsSearched = 0;
    int64_t matchesShown = 0;
    // A stop ended the run (Stop Search, Ctrl-C, a closed output).
    bool stopped = false;
    // The whole folder tree was searched: no stop, no end at the first match, no row error.
    bool complete = false;
    // The row error that ended the run (its path, line and error), or null.
    const PassedOver* rowError = nullptr;
    // With --keep-going: the levels and files passed over, in the order met; else null.
    const std::vector<PassedOver>* passedOver = nullptr;
    // With --stats: the counts by file, by folder and for the tree; else null.
    const RunStats* stats = nullptr;
    // For a library search: each pattern's counts, in the library's order; else null.
    const std::vector<PatternCount>* patternCounts = nullptr;
};

// One sink: a record of calls on `self`, any of which may be null. The search calls them on its
// worker's thread, in this order: runBegins; for each file, levelReported for each reported
// level followed by lineAfterMatch for each line shown after a match, a rowError or a
// passedOver where one occurs, and fileEnds; then runEnds.
struct ReportSink {
    void* self = nullptr;
    void (*runBegins)(void* self, const RunHeading& heading) = nullptr;
    void (*levelReported)(void* self, const LevelReport& report) = nullptr;
    // A line shown after the last reported match (a title or author line, any with Debug on),
    // as read, with its LF when it had one.
    void (*lineAfterMatch)(void* self, const char* text) = nullptr;
    void (*rowError)(void* self, const RowErrorReport& error) = nullptr;
    // A file or folder passed over: its line for the output pane, with its line end.
    void (*passedOver)(void* self, const char* text) = nullptr;
    // A collection file was read to its end, or left.
    void (*fileEnds)(void* self) = nullptr;
    void (*runEnds)(void* self, const RunTotals& totals) = nullptr;
};

// The sinks of one run, told in order.
using ReportSinks = std::vector<ReportSink>;

void tell_run_begins(const ReportSinks& sinks, const RunHeading& heading);
void tell_level_reported(const ReportSinks& sinks, const LevelReport& report);
void tell_line_after_match(const ReportSinks& sinks, const char* text);
void tell_row_error(const ReportSinks& sinks, const RowErrorReport& error);
void tell_passed_over(const ReportSinks& sinks, const char* text);
void tell_file_ends(const ReportSinks& sinks);
void tell_run_ends(const ReportSinks& sinks, const RunTotals& totals);
