// near_duplicates.h: finds levels whose playable parts are alike at a percentage, the fourth
// tier of duplicates.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "dupes/duplicate_groups.h"
#include "dupes/level_catalog.h"

// The most pairs of near duplicates a run keeps.
constexpr uint64_t maxNearPairs = 25000000;

// How the search for near duplicates ended, when it made no group.
struct NearSearchOutcome {
    // More than maxNearPairs pairs were alike.
    bool tooManyPairs = false;
    // A stop was asked for.
    bool stopped = false;
};

// Compares the first level read of every Unique-Id (groups.uniqueFirsts) with the others of
// about the same size and box count (at most one box more or fewer), and appends a tier-4 group
// for every set of them linked by pairs alike at `percentage` (1 to 99) per cent or more. The
// comparisons are shared out among the processors.
//
// Two levels are compared by their playable forms with the player lifted off (his "@" read as
// floor, "+" as goal). The one with more cells (of equal counts, the one read first) is the
// pattern, tried in its eight orientations over the other by the matcher with every cell
// counted; the percentage is the share of the pattern's cells matched at the placement the
// matcher accepts. Pairs that cannot reach it are passed over before the matcher: when the other
// has fewer than `percentage` per cent of the pattern's cells, or when the counts of walls,
// floor, goals, boxes and boxes on goals cannot give enough equal cells in any placement; and an
// orientation is passed over when its overlap with the other is too small, or when for every
// row offset (or every column offset) the counts of the facing rows (columns) leave too few
// cells that may match.
//
// The pairs found are kept as two level numbers each, and the comparison of a pair is worked out
// again for the pairs that link the members of a group. More than maxNearPairs pairs would take
// more memory than a run should (a few hundred megabytes): then no group is made, and the
// outcome says so. The search also gives up, making no group, once `stop` (when given) is set.
// `mostPairs` is maxNearPairs but where a test asks for fewer.
NearSearchOutcome find_near_duplicates(const LevelCatalog& catalog, int percentage,
                                       DuplicateGroups& groups,
                                       const std::atomic<int>* stop = nullptr,
                                       uint64_t mostPairs = maxNearPairs);

// Compares catalog level `level` with level `reference` as the search compares a pair. When they
// are alike at `percentage` per cent, `member` describes `level` as found alike to member 0 (the
// reference): the share matched, the orientation and the cells that differ; else false, and
// `member` is left as it was.
bool compare_near_levels(const LevelCatalog& catalog, uint32_t reference, uint32_t level,
                         int percentage, GroupMember& member);

// True when, for some offset of the shorter run of lines within the longer, the cells the two
// runs may have in common reach `required`. The runs are the rows (or the columns) of two
// grids as counts of each kind of cell; `first` is read in reverse when `firstReversed`. Matched
// cells of facing lines are at most the cells of each kind both lines hold, whatever part of
// the lines a placement overlaps, so no placement with that offset matches more.
bool some_offset_reaches(const std::vector<uint16_t>& first, bool firstReversed,
                         const std::vector<uint16_t>& second, double required);
