// dupes_browse.h: the duplicate finder's results page for any number of groups (--browse): an
// index with the overview (the groups by tier, the chains, the collections that share levels)
// and the groups on numbered pages in a folder beside it, the pictures drawn as they come into
// view, the cells where near duplicates differ from their group's reference member marked.
#pragma once

#include <string>

#include "dupes/dupes_overview.h"
#include "dupes/dupes_report.h"

// The pictures a page of groups holds before a new page begins (a group is never split: a
// larger one has a page of its own).
constexpr std::size_t dupesBoardsPerPage = 300;
// The pairs of collections the index lists; all of them go on a page of their own.
constexpr std::size_t dupesIndexPairs = 100;

// Where the page set goes and with what: the index's path, the tile pictures' folder (ending with
// its separator), and whether a link at the pages' paths is not written through.
struct DupesBrowsePlace {
    std::string indexPath;
    std::string tileFolder;
    bool noFollow = false;
};

// Writes the index and its pages. False, with `failedPath` set to the first file or folder that
// could not be made or written whole, when any could not.
bool write_dupes_browse(const DupesBrowsePlace& place, const DupesResults& results,
                        const DupesOverview& overview, std::string& failedPath);
