// options.h: the options of a search, the counts derived from the pattern, and the run state
// that the window thread and the search worker share.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

// The move-string buffer holds at most this many moves.
constexpr std::size_t maxLurdMoves = 249999;

struct SearchOptions {
    // The ten user options, by their settings keys; a checkbox option is on when nonzero.
    int32_t AddWall = 1;
    int32_t IgnoreSpace = 1;
    int32_t IgnoreInvalid = 1;
    int32_t FirstMatch = 0;
    int32_t Threshold = 0;
    int32_t Debug = 0;
    int32_t MatchPercentage = 100;
    int32_t HTML = 1;
    int32_t LurdMatch = 1;
    int32_t Normalize = 0;

    // Set by derive_match_counts from the pattern counts.
    double numOfTilesMatchingPercentage = 0.0;
    double numOfMismatchAllowed = 0.0;

    // Run state.
    std::string searchPath;
    std::atomic<int> searchRunning{0};
    std::atomic<int> stopRequested{0};
    int32_t patternFromLurd = 0;
    std::string lurdString;
    int32_t invalidLURD = 0;
    // The results file of the run; open only during a run with HTML on.
    FILE* resultsFile = nullptr;
    // Where the run writes its results file; empty means "output.html" beside the executable.
    std::string resultsPath;
};

extern SearchOptions searchOptions;

// Puts every option, count and flag back to its value at program start.
void reset_search_options();

// Completes totalNumOfTiles with the spaces when IgnoreSpace is off, and sets the two thresholds.
void derive_match_counts();

// The debug report of the current options and counts, lines ended with CR LF.
std::string debug_report_text();
