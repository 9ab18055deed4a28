// run_control.cpp: the shared control record of the search runs.
#include "search/run_control.h"

RunControl runControl;

void stop_search() {
    if (!runControl.running) {
        return;
    }
    // The worker writes the stop line when it stops, between two report blocks: written from
    // here it could land inside a report or after the end line.
    runControl.stopLinePending = 1;
    runControl.stop = 1;
}

void stop_search_for_closed_output() {
    runControl.outputClosed = 1;
    runControl.stop = 1;
}

void show_stop_line(Frontend* frontend) {
    if (runControl.stopLinePending.exchange(0) != 0) {
        append_output(frontend, "\r\nSearching process was stopped by user.\r\n");
    }
}

void reset_run_control() {
    RunControl& c = runControl;
    c.running = 0;
    c.stop = 0;
    c.stopLinePending = 0;
    c.outputClosed = 0;
    c.resultsFailed = 0;
    c.cutShort = 0;
    c.progress.filesSearched = 0;
    c.progress.levelsSearched = 0;
    c.progress.matchesShown = 0;
}
