// solutions_run.h: one run of --solutions: the levels of a folder tree that each of many move
// strings solves, from the walk to the report.
#pragma once

#include <functional>
#include <string>

#include "base/frontend.h"
#include "dupes/level_walk.h"
#include "report/export_sink.h"
#include "solutions/solution_reader.h"

struct SolutionsOptions {
    // The tree, or one collection file when walk.rootMayBeFile is set.
    std::string folder;
    // JSON Lines on standard output in place of the text report.
    bool json = false;
    // Where --export writes each level solved, with a solution section; null for none.
    ExportFile* exportFile = nullptr;
    // How to walk: when to stop, whether to keep going past row errors, the filter, the progress.
    WalkChoices walk;
};

// Where the run's text goes: the report, piece by piece (standard output), and the lines of its
// messages, without line ends (standard error).
struct SolutionsOutput {
    std::function<void(const std::string& text)> report;
    std::function<void(const std::string& line)> message;
};

// Indexes `solutions`, walks options.folder and reports, for each solution in its order, every
// valid level it solves in one of the eight orientations, then the counts. `frontend` gets what
// a search shows of the walk (titles, a path too long). Returns the exit status: 0 after a
// complete walk, or one stopped (the report says so); 1 when a level row ended it early or
// (keeping going) something was passed over, the report covering the levels read; 2 when the
// folder is not there.
int run_solutions(Frontend* frontend, const SolutionsOptions& options, const SolutionSet& solutions,
                  const SolutionsOutput& output);

// The text report's line for one level solved: '  "PATH", level N "TITLE": ORIENTATION' (no
// title when the level has none), with its line end.
std::string solved_level_line(const std::string& path, int64_t levelNumber,
                              const std::string& title, int orientation);
