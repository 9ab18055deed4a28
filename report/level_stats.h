// level_stats.h: what --stats counts over the levels a run reads: for each collection file, for
// each folder (its files and the folders below it) and for the whole tree, the levels, valid and
// invalid, the boxes and sizes (smallest, median, largest), the authors and the matches.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "grid/level.h"

// How many levels have each value: the small values counted in place, the rare large ones by
// value.
struct ValueCounts {
    std::vector<int64_t> small;
    std::map<int64_t, int64_t> large;
};
void count_value(ValueCounts& counts, int64_t value);
void add_value_counts(ValueCounts& to, const ValueCounts& from);
// The counts by value, the values ascending, those with no level left out.
std::map<int64_t, int64_t> counts_by_value(const ValueCounts& counts);

// The counts of one file, one folder or the tree.
struct StatsGroup {
    std::string path;
    int64_t files = 0;
    int64_t levels = 0;
    int64_t valid = 0;
    int64_t invalid = 0;
    int64_t matches = 0;
    // With the duplicate finder: the levels that are the same as one read before them (tiers 1
    // to 3) and those alike to one read before them (near duplicates).
    int64_t duplicates = 0;
    int64_t nearDuplicates = 0;
    // How many levels have each number of boxes, each width and each height.
    ValueCounts boxes;
    ValueCounts widths;
    ValueCounts heights;
    // How many levels each author wrote (levels without an author are not counted here).
    std::map<std::string, int64_t> authors;
};

// The counts of a run, in the order the walk met the files; the folders and the tree are made
// from the files by finish_stats.
struct RunStats {
    // Matches are counted: the run has a pattern or a library.
    bool countsMatches = false;
    // Duplicates are counted: the duplicate finder ran (near duplicates with --similar).
    bool countsDuplicates = false;
    bool countsNearDuplicates = false;
    // A deque: a tree of many files grows it without moving the counts already made.
    std::deque<StatsGroup> files;
    std::vector<StatsGroup> folders;
    StatsGroup tree;
};

// One level counted.
struct CountedLevel {
    int64_t boxes = 0;
    int64_t width = 0;
    int64_t height = 0;
    bool valid = false;
};

// The counts of `level` as read, valid or not.
CountedLevel counted_level(const Level* level, bool valid);

// Begins the counts of the collection file at `path`.
void stats_begin_file(RunStats& stats, const std::string& path);
// Counts a level of the file in hand.
void stats_count_level(RunStats& stats, const CountedLevel& level);
// Counts the author of the level counted last.
void stats_count_author(RunStats& stats, const std::string& author);
// Counts a match in the file in hand.
void stats_count_match(RunStats& stats);
// Adds every file to its folders (every folder from `root` down to the file's own) and to the
// tree, whose path becomes `root`. A file that held no level still counts as a file.
void finish_stats(RunStats& stats, const std::string& root);

// The smallest, the median (the lower middle value) and the largest value of a count of values;
// all 0 for none.
struct ValueSpread {
    int64_t smallest = 0;
    int64_t median = 0;
    int64_t largest = 0;
};
ValueSpread value_spread(const std::map<int64_t, int64_t>& counts);
ValueSpread value_spread(const ValueCounts& counts);

// The table of a run's counts for the output pane, lines ended by CR LF: the whole tree, then
// each folder and each file.
std::string stats_text(const RunStats& stats);
