// dupes_run.h: one run of the duplicate finder over a folder tree, from the walk to the reports.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "base/frontend.h"

struct DupesOptions {
    std::string folder;
    // The percentage of the near duplicates (1 to 99), or 0 not to seek them.
    int similar = 0;
    // JSON Lines on standard output in place of the text report.
    bool json = false;
    // Where the results page goes; empty for none.
    std::string pagePath;
    // Set to end the walk early (the output can no longer be written); none when null.
    const std::atomic<int>* stop = nullptr;
};

// Walks options.folder, groups its duplicate levels and writes the report to `out` and, when
// pagePath is set, the results page, which is then shown with the system's handler. Problems go
// to `errors` as lines; `frontend` gets what a search would show of the walk (titles, a path
// too long). Returns the exit status: 0 after a complete walk, 1 when a level row
// ended it early (the report then covers the levels read before), 2 when the folder is not
// there.
int run_dupes(Frontend* frontend, const DupesOptions& options, FILE* out, FILE* errors);
