// run_observer.h: what a front end may be told of a run besides the output pane: that it
// begins, each level it reports, and how it ended. The command line's JSON report listens; the
// window does not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "match/matcher.h"

// One reported level, complete with the lines shown after it.
struct ReportedLevel {
    std::string path;
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    int64_t levelNumber = 0;
    // Empty for a match; for an invalid level, why it is invalid.
    std::string invalidReason;
    // The level as shown: after normalization when Normalize is on.
    std::vector<std::string> rows;
    // The lines shown after a match (its title and author lines, or every line with Debug on),
    // without their line ends.
    std::vector<std::string> shownLines;
    // For a match: the accepted placement and its percentage as the report gives it.
    MatchResult match;
    double percentage = 0.0;
    // For a match of a pattern made from a move string: whether the string solves the level.
    bool solves = false;
};

// How a run ended.
struct RunTotals {
    int64_t filesSearched = 0;
    int64_t levelsSearched = 0;
    int64_t matchesShown = 0;
    // A stop was requested (Stop Search, Ctrl-C, a closed output).
    bool stopped = false;
    // The whole folder tree was searched: no stop, no end at the first match, no row error.
    bool complete = false;
};

// Called on the worker's thread; any may be null. `runBegins` comes first, before the results
// file is opened; `levelReported` once a reported level's shown lines are known (at the next
// level or the end of its file); `runEnds` before the end line.
struct RunObserver {
    void (*runBegins)() = nullptr;
    void (*levelReported)(const ReportedLevel& level) = nullptr;
    void (*runEnds)(const RunTotals& totals) = nullptr;
};
