// begin_search.h: checks the folder and the pattern, and starts or stops a search run.
#pragma once

#include <string>

#include "base/platform.h"

enum BeginResult {
    beginStarted,
    // A message for the user (caption "Error"); nothing started.
    beginInputError,
    // The move string was refused; the reason is in the output pane. Nothing started.
    beginInvalidMoveString,
    // The worker thread could not be started; searchRunning is back to 0.
    beginWorkerFailed,
    // A run is in progress; nothing done.
    beginBusy,
};

struct BeginOutcome {
    BeginResult result;
    std::string message;
};

// Takes `folder` as searchPath, reads `patternText` as XSB or else as a move string into the
// run's pattern, derives the counts, appends the readers' text and (with Debug on) the debug
// report to the output pane of `frontend`, and starts the worker, whose output goes there too.
BeginOutcome begin_search(Frontend* frontend, const std::string& folder,
                          const std::string& patternText);

// Asks a running search to stop; the worker says so in the output pane of the run when it
// stops, before its end line. Nothing when no search runs.
void stop_search(Frontend* frontend);
