// compiled_pattern.h: the pattern of a search as one value: its grid, its eight orientations,
// its cell counts, the matching thresholds and what is known of the move string it came from.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "base/options.h"
#include "grid/level.h"
#include "grid/orientation.h"
#include "match/fast_pattern.h"

// Made by a pattern reader, completed by derive_match_counts, then only read by the matcher and
// the search. Movable, not copyable; it owns its grids.
struct CompiledPattern {
    // The pattern grid as read (after the outer ring is dropped, or after normalization of a
    // move-string pattern).
    LevelPtr currentPattern;
    // The eight orientations, in the order the matcher tries them: patternVariants[k] is
    // orientations[k] of grid/orientation.h (make_pattern_variants).
    LevelPtr patternVariants[orientationCount];
    // Non-space and space cells of currentPattern.
    int64_t totalNumOfTiles = 0;
    int64_t totalNumOfSpaces = 0;

    // Set by derive_match_counts from the counts and the options of the search. `countedCells`
    // is what a placement is measured against: the tiles, and the spaces too when spaces are
    // compared.
    int64_t countedCells = 0;
    double numOfTilesMatchingPercentage = 0.0;
    double numOfMismatchAllowed = 0.0;
    bool ignoreSpace = true;
    bool threshold = false;
    bool debug = false;

    // The move string the pattern was made from, when it was.
    bool patternFromLurd = false;
    std::string lurdString;
    // Set when the move string was all one case and was undone as plain moves.
    bool invalidLURD = false;

    // The fast matcher's view of the orientations, prepared by derive_match_counts.
    FastPattern fast;

    // A request to stop that matchers look at between placements (nonzero: stop); none when
    // null. The search run points it at its stop flag.
    const std::atomic<int>* stop = nullptr;
};

// True when a stop was asked of the matchers of `pattern`.
inline bool stop_requested(const CompiledPattern& pattern) {
    return pattern.stop != nullptr && pattern.stop->load(std::memory_order_relaxed) != 0;
}

// Returns a new pattern Level from the rows x cols rectangle at the start of `buffer` (cell
// (r, c) at buffer[r * stride + c]): mode 1 copies it whole, mode 0 drops its outermost ring.
// Recounts the pattern's totalNumOfTiles and totalNumOfSpaces over the cells copied.
LevelPtr allocate_and_copy_pattern(CompiledPattern& pattern, const char* buffer, int32_t rows,
                                   int32_t cols, int32_t stride, int mode);
// Recounts totalNumOfTiles and totalNumOfSpaces over `grid`.
void count_pattern_cells(CompiledPattern& pattern, const Level* grid);
// Makes the eight orientations of currentPattern, in the order of the orientation table.
void make_pattern_variants(CompiledPattern& pattern);
// Takes the matching rules from `options`: counts the spaces with the tiles when IgnoreSpace
// is off, and sets the two thresholds; then prepares the fast matcher's view. Called once, after
// the pattern is read.
void derive_match_counts(CompiledPattern& pattern, const SearchOptions& options);
