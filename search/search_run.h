// search_run.h: one pass of the search over a folder tree, run on the worker thread.
#pragma once

#include <string>
#include <vector>

#include "base/os.h"
#include "collection/level_facts.h"
#include "collection/walk.h"
#include "match/fast_matcher.h"
#include "report/level_stats.h"
#include "report/search_report.h"
#include "search/run_control.h"
#include "search/run_request.h"

// One run on its worker: what was asked, the control record, where the reports go (the output
// pane, the results page when one is written, and the request's own sinks, in that order) and
// how the tree is walked. The results page and the run's own files are the worker's alone.
struct SearchRun {
    SearchRun(const RunRequest& request, RunControl& control)
        : request(request), control(control) {}

    const RunRequest& request;
    RunControl& control;
    ReportSinks sinks;
    WalkRules walk;
    // The results page is written and marks where the pattern lies (--mark).
    bool marksWanted = false;
    // A library search: each pattern's counts, and the number of the file in hand with the
    // number of the last file each pattern was found in (to count files).
    std::vector<PatternCount> patternCounts;
    std::vector<int64_t> lastFileOfPattern;
    int64_t fileNumber = 0;
    // The filter's working room, and the matcher's on this thread.
    FactsScratch facts;
    LevelBoards boards;
    // With --stats: the counts, and whether the level counted last waits for its author (the
    // lines after it).
    RunStats stats;
    bool authorOwed = false;
    // The row error that ended the run, when one did; with keepGoing, what was passed over.
    bool endedOnRowError = false;
    PassedOver rowError;
    std::vector<PassedOver> passedOver;
};

// The body of the worker: heads the results page, walks request.folder, winds the run down and
// clears runControl.running as its last step. Entered with runControl.running set. It points the
// pattern's stop request at runControl.stop, and changes the request no further.
void run_search(RunRequest& request);
// The worker's body as the front end starts it: runs the RunRequest that `request` points at,
// which it owns and deletes.
void run_search_worker(void* request);

// Searches every collection file below `folder`, depth first in listing order. Returns true
// when the run must end (a row error, or the first match with FirstMatch on).
bool search_folder(SearchRun& run, const std::string& folder);

// What the run tells its sinks as it begins: the request's folder, pattern and options, and
// `resultsPath` when a page is written (else null).
// `libraryNames` (the names of the library's patterns, or empty) must stay while the heading is.
RunHeading run_heading(const RunRequest& request, const std::string* resultsPath,
                       const std::vector<std::string>& libraryNames);
