// dupes_run.h: one run of the duplicate finder over a folder tree, from the walk to the reports.
#pragma once

#include <functional>
#include <string>

#include "base/frontend.h"
#include "dupes/level_walk.h"
#include "report/export_sink.h"

// What the duplicate finder does once the walk is over (WalkProgress::stage).
enum DupesStage { dupesWalking = 0, dupesGrouping = 1, dupesSeekingNear = 2, dupesReporting = 3 };

struct DupesOptions {
    std::string folder;
    // The percentage of the near duplicates (1 to 99), or 0 not to seek them.
    int similar = 0;
    // JSON Lines on standard output in place of the text report.
    bool json = false;
    // Where the results page goes; empty for none. The tile pictures it names are copied beside
    // it from `tileFolder` (ending with its separator). With `pageNoFollow`, a link at pagePath is
    // not written through (the default page, in a folder where someone might plant one).
    std::string pagePath;
    std::string tileFolder;
    bool pageNoFollow = false;
    // The page is the index of a set of pages, with the overview (--browse); the text report ends
    // with the overview too.
    bool browse = false;
    // Count the levels by file, by folder and for the tree, with the duplicates (--stats).
    bool stats = false;
    // Where --export writes the first member of each group, or null.
    ExportFile* exportFile = nullptr;
    // How to walk: when to stop (walk.stop is also looked at while near duplicates are sought and
    // between the groups of the report), whether to keep going past row errors, whether the folder
    // may be one file.
    WalkChoices walk;
};

// Where the duplicate finder's text goes: the report, piece by piece (standard output), and the
// lines of its messages, without line ends (standard error).
struct DupesOutput {
    std::function<void(const std::string& text)> report;
    std::function<void(const std::string& line)> message;
};

// Walks options.folder, groups its duplicate levels and writes the report and, when pagePath is
// set, the results page, which is then shown with the system's handler when it was written
// whole; `frontend` gets what a search would show of the walk (titles, a path too long). Returns
// the exit status: 0 after a complete walk, or one stopped (the report then says so); 1 when a
// level row ended it early or (keeping going) a level or file was passed over (the report then
// covers the levels read before), when the near duplicates were too many to group, or when the
// page could not be written; 2 when the folder is not there.
int run_dupes(Frontend* frontend, const DupesOptions& options, const DupesOutput& output);
