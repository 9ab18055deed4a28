// fast_matcher.h: answers as the literal matcher does, with the same accepted orientation,
// placement and matchedCount, but tests 64 column offsets at once on bitboards of the level.
#pragma once

#include <vector>

#include "grid/level.h"
#include "match/compiled_pattern.h"
#include "match/matcher.h"

// Prepares pattern.fast from the orientations and the thresholds of `pattern`; called by
// derive_match_counts.
void prepare_fast_pattern(CompiledPattern& pattern);

// match_level's answer, found faster: true when some orientation of the pattern occurs in
// `level`, and then `result` holds the orientation, placement and matchedCount that
// match_level accepts. After a "no", `result` need not hold what match_level leaves there. A
// pattern not prepared, or one with Debug on (whose diagnostics the literal matcher writes), is
// matched by match_level itself. A stop request is looked at before every row of placements,
// as match_level does.
bool match_level_fast(const CompiledPattern& pattern, const Level* level, MatchResult* result);

// Gives the prepared patterns of a library one table of sets, the union of theirs, when it holds
// at most maxFastSets: the bitboards match_level_fast makes of a level for one of them then serve
// the others on the same level, instead of each classifying the level again. Nothing else
// changes in what they match.
void share_fast_sets(const std::vector<CompiledPattern*>& patterns);
// A new level is in hand on the calling thread: bitboards made for the one before are made
// again, even where the new level lies at the same address. Called for each level of a search
// with patterns that share a table.
void begin_level_boards();
