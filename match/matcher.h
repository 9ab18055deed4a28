// matcher.h: the literal matcher: decides whether an orientation of the pattern occurs in a
// level, and where, by comparing cell by cell as the pattern reads. It is the judge: the fast
// matcher (fast_matcher.h) only finds candidate placements and defers to match_placement here
// for every placement it accepts, so the two can never disagree on a match; the search uses the
// literal one on its own with the literal engine (SearchEngine::literalReaderAndMatcher).
#pragma once

#include <cstdint>

#include "grid/level.h"
#include "grid/match_result.h"
#include "match/compiled_pattern.h"

// True when any of the eight orientations of `pattern` occurs in `level`: the first placement
// of the first orientation, in table order, that reaches the pattern's threshold. `result` is
// written when a placement was compared; a level with fewer cells than the threshold is
// rejected without any comparison. A stop request (CompiledPattern::stop) is looked at before
// every placement; when it is found the answer is false with `result->stopped` set.
bool match_level(const CompiledPattern& pattern, const Level* level, MatchResult* result);
// Every placement of every orientation, in match_level's order: `best` is the one that passes
// with the most counted cells matching (the first of equals), its matchedCount the counted cells
// that match in its whole window (a placement that passes early, at the threshold, is counted to
// its end), and `passing` the number of placements that pass (an orientation of a symmetric
// pattern that is the same grid as an earlier one adds none). False when none passes, or when
// a stop was asked (`best->stopped` then set).
bool match_level_best(const CompiledPattern& pattern, const Level* level, MatchResult* best,
                      int64_t* passing);
// One orientation, `variant`, at every placement in match_level's order; true at the first that
// matches. `result` is written as match_level writes it.
bool match_variant(const CompiledPattern& pattern, int variant, const Level* level,
                   MatchResult* result);
// The placement of orientation `variant` that lies wholly inside the level with its top-left
// cell on (levelRow, levelCol), compared as match_level compares it; `result` is written.
bool match_placement(const CompiledPattern& pattern, int variant, const Level* level,
                     int32_t levelRow, int32_t levelCol, MatchResult* result);
// True when the level character satisfies the pattern character (a wildcard letter, or the
// same character).
bool match_tile(char patternChar, char levelChar);
