// near_duplicates.h: finds levels whose playable parts are alike at a percentage, the fourth
// tier of duplicates.
#pragma once

#include "dupes/duplicate_groups.h"
#include "dupes/level_catalog.h"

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
void find_near_duplicates(const LevelCatalog& catalog, int percentage, DuplicateGroups& groups);
