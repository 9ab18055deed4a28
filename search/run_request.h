// run_request.h: what a front end asks of one search run, built once before the run begins and
// read, never changed, by the run's threads.
#pragma once

#include <cstddef>
#include <string>

#include "base/frontend.h"
#include "base/options.h"
#include "base/os.h"
#include "collection/level_query.h"
#include "match/compiled_pattern.h"
#include "pattern/library.h"
#include "report/search_report.h"

// How a run does its work. The defaults serve users; the command line's hidden benchmark
// options change them.
struct SearchEngine {
    // Read, cut and validate every level but normalize and match none: the cost of reading.
    bool readOnly = false;
    // The literal reader and the literal matcher instead of the fast ones, to compare against.
    bool literalReaderAndMatcher = false;
    // With two processors or more, read the files on a second thread, ahead of the matching
    // (never for the two above). The command line turns it on; the window keeps its search on
    // its one worker thread.
    bool readAhead = false;
    // Reading ahead, the reading thread matches the levels of the batch it holds while the
    // search has a full queue to take. Set, it matches every level it reads before handing it
    // over: tests compare what that shows.
    bool readerMatchesAll = false;
};

struct RunRequest {
    // Where the output, titles and message boxes of the run go.
    Frontend* frontend = nullptr;
    // The folder tree to search; with folderMayBeFile, it may be one collection file instead (the
    // command line's; the window asks for a folder).
    std::string folder;
    bool folderMayBeFile = false;
    // The user's options as they stood when the run was asked for.
    SearchOptions options = default_search_options();
    // The pattern, read from the pattern text by begin_search.
    CompiledPattern pattern;
    // A library search: every level is matched against each of these patterns, in this order,
    // and `pattern` is unused. Empty for a search of one pattern.
    std::vector<LibraryPattern> library;
    // Whether a level's digest needs its shapes for some pattern of the library; run_search
    // finds out before the first level.
    bool libraryShapes = false;
    // A filter on what a level is (--where): a level that fails it is neither matched nor
    // reported. With `selectOnly` there is no pattern: every level that passes is reported.
    bool filtered = false;
    LevelQuery filter;
    // The filter as the user wrote it.
    std::string filterText;
    bool selectOnly = false;
    // Count the levels read by file, by folder and for the tree (--stats; with a filter, the
    // levels that pass it). With `statsOnly` there is no pattern and no level is reported.
    bool stats = false;
    bool statsOnly = false;
    // A sink copies the levels reported as they were read (--export): each report carries the
    // level before Normalize reduced it.
    bool levelsAsRead = false;
    // Where the results page goes when options.HTML is on, and where the tile pictures that it
    // names are kept (ending with the path separator): they are copied beside the page.
    std::string resultsPath;
    std::string tileFolder;
    // The page is not written through a link at resultsPath (the default page, in a folder where
    // someone might plant one); a page the user names may be a link.
    bool resultsNoFollow = false;
    // The results page is the index of a set of pages made for any number of matches, in a
    // folder beside it (--browse), instead of one page of every level.
    bool browse = false;
    // Report each level with its placement that matches the most counted cells, and the number
    // of placements that pass, instead of the first that passes (--best).
    bool bestPlacement = false;
    // Mark on the results page where the pattern lies in each matched level (the command
    // line's --mark; not a user option of the window).
    bool markMatches = false;
    SearchEngine engine;
    // The longest path the walk joins; 0 for the system's limit.
    std::size_t maxPathLength = 0;
    // A row error passes over only the level it is in, and a file that cannot be opened is
    // passed over, and the run goes on; both are listed at the end (the command line's
    // --keep-going). Without it a row error ends the run, as the window's does.
    bool keepGoing = false;
    // Files the front end writes during the run (an export's): met in the walk, they are said
    // and never searched.
    std::vector<FileIdentity> ownFiles;
    // Sinks of the front end's own, told after the output pane and the results page (the
    // command line's JSON report).
    ReportSinks sinks;
};
