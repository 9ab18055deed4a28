// like_levels.h: the levels of a tree nearest to a few given levels (--like): those the
// duplicate finder would group with each (tiers 1 to 3) first, then the others ranked by the
// share of cells that agree in the best orientation and placement.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/frontend.h"
#include "dupes/level_walk.h"

// A level as read, and where it stands.
struct LikeLevel {
    std::string file;
    int64_t levelNumber = 0;
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    // The text after "Title:" in a line that follows the level, or else the last comment line
    // before it (as the duplicate finder takes titles).
    std::string title;
    // The rows as read, all of one length.
    std::vector<std::string> rows;
};

// A cell where a found level and its query differ: its place in the found level and in the
// query, each as read (0-based; -1 or beyond the grid where the level was open there), and
// what each holds there (the player lifted off: his "@" read as floor, "+" as goal).
struct LikeDifference {
    int32_t row = 0;
    int32_t col = 0;
    int32_t queryRow = 0;
    int32_t queryCol = 0;
    char here = ' ';
    char there = ' ';
};

// A level found near a query.
struct LikeFound {
    LikeLevel level;
    // 1 the same text, 2 the same Exact-Id, 3 the same Unique-Id (DuplicateTier), 4 near.
    int tier = 4;
    // The cells that agree at the best placement, of `cells`: the cells of the larger of the two
    // playable forms (of equal counts, the query's). Tiers 1 to 3 agree in every cell.
    int64_t matched = 0;
    int64_t cells = 1;
    // The orientation that turns the query onto this level there (an index into the orientation
    // table of grid/orientation.h; the reports number it by reported_orientation).
    int orientation = 0;
    // The cells of the compared window that differ. Cells of the larger form beyond the smaller
    // one count as not agreeing but are not listed.
    std::vector<LikeDifference> differences;
    // The level's place among the valid levels of the walk (0 the first read).
    uint64_t readOrder = 0;
};

// The share of cells that agree, in per cent.
double like_percentage(const LikeFound& found);

struct LikeResult {
    LikeLevel query;
    // Nearest first: tiers 1, 2 and 3, then by share of cells agreeing, then in reading order.
    std::vector<LikeFound> found;
};

struct LikeCounts {
    int64_t levelsRead = 0;
    int64_t invalidLevels = 0;
    // Pairs of a query and a valid level: passed over on their counts of each kind of cell,
    // passed over on the counts of their rows and columns, whose identities were computed, and
    // compared by the matcher.
    int64_t passedOnCounts = 0;
    int64_t passedOnLines = 0;
    int64_t identified = 0;
    int64_t compared = 0;
};

// Reads the levels of `file` (a collection file, or a folder walked as a search walks it) as
// queries: the valid ones into `queries` in reading order, the invalid ones counted in
// `invalid`. `skipped` hears of the files that could not be opened.
WalkOutcome read_like_queries(Frontend* frontend, const std::string& file,
                              const WalkChoices& choices,
                              const std::function<void(const std::string&)>& skipped,
                              std::vector<LikeLevel>& queries, int64_t* invalid);

// Walks `folder` as a search does and gives each query of `queries` its `top` nearest valid
// levels, in `results` (one a query, in their order). Two levels are compared as the duplicate
// finder compares near duplicates (near_duplicates.h): their playable forms with the player
// lifted off, the larger the pattern, every cell counted; here the matcher's best placement
// counts. A level is passed over unless an upper bound of its share, worked out from counts,
// beats the one that is last when `top` are held; its identities are computed only when its
// form has the query's sides and counts of each kind of cell. `skipped` hears of the files
// that could not be opened.
WalkOutcome find_like_levels(Frontend* frontend, const std::string& folder,
                             const WalkChoices& choices, const std::vector<LikeLevel>& queries,
                             int top, const std::function<void(const std::string&)>& skipped,
                             std::vector<LikeResult>& results, LikeCounts& counts);
