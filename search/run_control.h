// run_control.h: the one record that the front end and a running search share, the only run
// state that changes during a run: whether a run is going on, the requests to stop it, and its
// progress.
#pragma once

#include <atomic>
#include <cstdint>

#include "base/frontend.h"

// What the run has done so far, for a progress display.
struct SearchProgress {
    std::atomic<int64_t> filesSearched{0};
    std::atomic<int64_t> levelsSearched{0};
    std::atomic<int64_t> matchesShown{0};
};

struct RunControl {
    // Set while a run is in progress; cleared by the worker as its last step.
    std::atomic<int> running{0};
    // The run must end at the next level: the user asked (Stop Search, Ctrl-C), or the output's
    // reader went away. The walk, the reader and the matcher look at it.
    std::atomic<int> stop{0};
    // The user's stop: the worker owes the user the stop line, which it writes itself between
    // report blocks (show_stop_line), never inside one or after its end line.
    std::atomic<int> stopLinePending{0};
    // The reader of the command line's output went away: the run stops, and nobody is told.
    std::atomic<int> outputClosed{0};
    // Set by the worker when the results page of the run could not be written (one that could
    // not be created is only said in the pane, as it always was).
    std::atomic<int> resultsFailed{0};
    // Set by the worker when the run did not search all it met: a row error ended it, or (with
    // keepGoing) a level or a file was passed over.
    std::atomic<int> cutShort{0};
    SearchProgress progress;
};

// The control record of the process's runs: one run at a time.
extern RunControl runControl;

// Asks a running search to stop, as Stop Search does; the worker says so in the output pane of
// the run when it stops, before its end line. Nothing when no search runs.
void stop_search();
// Stops a running search because its output can no longer be written: no stop line.
void stop_search_for_closed_output();
// Writes the stop line to the output pane of `frontend` when Stop Search asked for one that has
// not been written yet. Called by the worker only, between report blocks.
void show_stop_line(Frontend* frontend);
// Puts the record back to its value at program start (no run may be going on).
void reset_run_control();
