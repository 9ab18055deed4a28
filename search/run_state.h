// run_state.h: the state of the search run that the front end and the search worker share:
// where output goes, the folder, the compiled pattern, the results file, the flags and the
// progress counts.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/options.h"
#include "base/platform.h"
#include "match/compiled_pattern.h"
#include "search/run_observer.h"

// What the run has done so far, for a progress display.
struct SearchProgress {
    std::atomic<int64_t> filesSearched{0};
    std::atomic<int64_t> levelsSearched{0};
    std::atomic<int64_t> matchesShown{0};
};

// How a run does its work. The defaults serve users; the command line's hidden benchmark
// options change them between runs.
struct SearchEngine {
    // Read, cut and validate every level but normalize and match none: the cost of reading.
    bool readOnly = false;
    // The literal reader and matcher instead of the fast ones, to compare against.
    bool referenceMatcher = false;
    // With two processors or more, read the files on a second thread, ahead of the matching
    // (never for the two above). The command line turns it on; the window keeps its search on
    // its one worker thread.
    bool readAhead = false;
    // Reading ahead, the reading thread matches the levels of the batch it holds while the
    // search has a full queue to take. Set, it matches every level it reads before handing it
    // over: tests compare what that shows.
    bool readerMatchesAll = false;
};

// Owned by the search: Begin Search fills it on the front end's thread while no run is going
// on, then the worker reads it. The front end may only set `frontend`, `resultsPath`,
// `markMatches` and `observer` between runs, and ask for a stop at any time.
struct RunState {
    // Where the output, titles and message boxes of the run go. Set by the front end.
    Frontend* frontend = nullptr;
    std::string searchPath;
    // The pattern of the coming or running search.
    CompiledPattern pattern;
    // Where the run writes its results file; empty means "output.html" beside the executable.
    std::string resultsPath;
    // Where the tile pictures that the results page names are kept, ending with the path
    // separator; empty means the executable's folder.
    std::string tileFolder;
    // The results file of the run; open only during a run with HTML on.
    FILE* resultsFile = nullptr;
    // Mark on the results page where the pattern lies in each matched level (the command
    // line's --mark; not a user option of the window).
    bool markMatches = false;
    // Told of the run as it goes; empty unless the front end fills it.
    RunObserver observer;
    // Set by the worker when the results file of the run could not be written (one that could
    // not be created is only said in the pane, as it always was).
    std::atomic<int> resultsFailed{0};
    // The files the run itself writes (its results file, a redirected output), which it never
    // searches.
    std::vector<FileIdentity> ownFiles;
    // Set while a run is in progress; cleared by the worker as its last step.
    std::atomic<int> searchRunning{0};
    // The user's request to stop the run.
    std::atomic<int> stopRequested{0};
    // Set with stopRequested by Stop Search: the worker owes the user the stop line, which it
    // writes itself between report blocks (show_stop_line), never inside one or after its end
    // line.
    std::atomic<int> stopLinePending{0};
    SearchProgress progress;
    SearchEngine engine;
};

extern RunState runState;

// The title of the main window while no search runs.
constexpr const char* idleTitle = "Boxhound";

// Puts the run state back to its value at program start.
void reset_run_state();

// Writes the stop line to the output pane of `frontend` when Stop Search asked for one that has
// not been written yet. Called by the worker only, between report blocks.
void show_stop_line(Frontend* frontend);

// The debug report of the options and the pattern's counts, lines ended with CR LF.
std::string debug_report_text(const SearchOptions& options, const CompiledPattern& pattern);
