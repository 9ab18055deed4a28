// like_run.h: one run of --like: reads the query levels, walks the tree for the levels nearest
// to them, and writes the reports.
#pragma once

#include <functional>
#include <string>

#include "base/frontend.h"
#include "dupes/level_walk.h"

struct LikeOptions {
    // The collection file of the query levels, and the tree searched.
    std::string queryFile;
    std::string folder;
    // The most levels listed for each query.
    int top = 20;
    // JSON Lines on standard output in place of the text report.
    bool json = false;
    // Where the results page goes; empty for none. The tile pictures it names are copied beside
    // it from `tileFolder`; with `pageNoFollow` a link at pagePath is not written through.
    std::string pagePath;
    std::string tileFolder;
    bool pageNoFollow = false;
    // How to walk the tree: when to stop, whether to keep going past row errors, whether the
    // folder may be one file, the progress counts.
    WalkChoices walk;
};

// Where the run's text goes: the report (standard output), and the lines of its messages,
// without line ends (standard error).
struct LikeOutput {
    std::function<void(const std::string& text)> report;
    std::function<void(const std::string& line)> message;
};

// Runs --like and writes its report and, when pagePath is set, its results page, then shown
// with the system's handler. Returns the exit status: 0 after a complete walk or a stopped one;
// 1 when a level row ended the walk early or (keeping going) something was passed over, or the
// page could not be written; 2 when the query file or the folder is not there, or the query file
// holds no valid level.
int run_like(Frontend* frontend, const LikeOptions& options, const LikeOutput& output);
