// search_run.h: one pass of the search over a folder tree, run on the worker thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "search/platform.h"

// What the run has done so far, for a progress display.
struct SearchProgress {
    std::atomic<int64_t> filesSearched{0};
    std::atomic<int64_t> levelsSearched{0};
    std::atomic<int64_t> matchesShown{0};
};
extern SearchProgress searchProgress;

// The title of the main window while no search runs.
extern const char* const idleTitle;

// The body of the worker thread: heads the results file, walks searchPath, winds the run down
// and clears searchRunning as its last step. Returns 1.
int search_thread();
// Searches every collection file below `folder`, depth first in listing order.
void search_folder(Window window, const std::string& folder);
// True when `name` ends in "txt", "xsb" or "sok" (case-sensitive).
bool is_collection_file_name(const std::string& name);
// The path of the results file of a run.
std::string results_file_path();
