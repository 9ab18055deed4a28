// dupes_run.h: one run of the duplicate finder over a folder tree, from the walk to the reports.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "base/frontend.h"
#include "dupes/level_walk.h"

struct DupesOptions {
    std::string folder;
    // The percentage of the near duplicates (1 to 99), or 0 not to seek them.
    int similar = 0;
    // JSON Lines on standard output in place of the text report.
    bool json = false;
    // Where the results page goes; empty for none.
    std::string pagePath;
    // How to walk: when to end early (the output can no longer be written), whether to keep going
    // past row errors, whether the folder may be one file.
    WalkChoices walk;
};

// Walks options.folder, groups its duplicate levels and writes the report to `out` and, when
// pagePath is set, the results page, which is then shown with the system's handler. Problems go
// to `errors` as lines; `frontend` gets what a search would show of the walk (titles, a path
// too long). Returns the exit status: 0 after a complete walk, 1 when a level row
// ended it early or (keeping going) a level or file was passed over (the report then covers the
// levels read before), 2 when the folder is not there.
int run_dupes(Frontend* frontend, const DupesOptions& options, FILE* out, FILE* errors);
