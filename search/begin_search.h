// begin_search.h: checks the folder and the pattern, and starts or stops a search run.
#pragma once

#include <string>

#include "search/platform.h"

enum BeginResult {
    beginStarted,
    // A message for the user (caption "Error"); nothing started.
    beginInputError,
    // The move string was refused; its message is in the output pane. Nothing started.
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

// Takes `folder` as searchPath, reads `patternText` as XSB or else as a move string, derives
// the counts, appends the debug report when Debug is on and starts the worker.
BeginOutcome begin_search(Window window, const std::string& folder,
                          const std::string& patternText);

// Asks a running search to stop and says so in the output pane; nothing when none runs.
void stop_search(Window window);
