// begin_search.h: checks the folder and the pattern, and starts a search run.
#pragma once

#include <string>

#include "search/run_request.h"

enum BeginResult {
    beginStarted,
    // A message for the user (caption "Error"); nothing started.
    beginInputError,
    // The move string was refused; the reason is in the output pane. Nothing started.
    beginInvalidMoveString,
    // The worker thread could not be started; runControl.running is back to 0.
    beginWorkerFailed,
    // A run is in progress; nothing done.
    beginBusy,
};

struct BeginOutcome {
    BeginResult result;
    std::string message;
    // For a refused move string: why, naming the move and its place in the string.
    std::string detail;
};

// Checks request.folder, reads `patternText` as XSB or else as a move string, with
// request.options, into request.pattern, derives its counts, appends the readers' text and
// (with Debug on) the debug report to the output pane of request.frontend, and has the front end
// start the worker with the request, whose output goes there too. A library search: when
// request.library holds patterns already, `patternText` is not read; when it is empty and the
// text holds a Pattern: line, the text is read as a library (a refused one is an input error
// whose message names the line). A run that selects by its filter alone (request.selectOnly)
// or only counts (request.statsOnly) reads no pattern.
BeginOutcome begin_search(RunRequest request, const std::string& patternText);
