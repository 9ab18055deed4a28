// level_compare.h: compares two whole levels with the pattern matcher: one level is the pattern,
// tried in its eight orientations over the other, every cell counted.
#pragma once

#include <cstdint>
#include <vector>

#include "grid/level.h"
#include "match/compiled_pattern.h"

// A cell of the compared window where the two levels differ: its place in the pattern (as given,
// not turned) and in the level, and what each holds.
struct ComparedCell {
    int32_t patternRow = 0;
    int32_t patternCol = 0;
    int32_t levelRow = 0;
    int32_t levelCol = 0;
    char patternCell = ' ';
    char levelCell = ' ';
};

struct LevelComparison {
    // Matched cells per hundred cells of the pattern, at the placement the matcher accepted, and
    // the matched cells themselves.
    double percentage = 0.0;
    int64_t matched = 0;
    // The orientation of the pattern there (an index into the orientation table of
    // grid/orientation.h, the matcher's variant).
    int orientation = 0;
    // The cells of that placement's window that differ.
    std::vector<ComparedCell> differences;
};

// The matcher's pattern for comparing `level` whole with others at `percentage` per cent: every
// cell counts, floor too. `level` is copied.
CompiledPattern whole_level_pattern(const Level* level, int percentage);

// True when the matcher finds `pattern` in `level`: in some orientation and at some placement,
// at least the pattern's percentage of its cells match. Only the orientations whose bit is set in
// `orientationMask` (bit k for orientation k) are tried; `pattern` is the same after the call.
// `result` describes the placement the matcher accepted.
bool compare_levels(CompiledPattern& pattern, const Level* level, unsigned orientationMask,
                    LevelComparison* result);
// As compare_levels, but of every placement that reaches the pattern's percentage the one with
// the most cells matched (the first of equals, in the matcher's order): the best agreement of the
// two levels, where compare_levels stops at the first that is good enough.
bool compare_levels_best(CompiledPattern& pattern, const Level* level, unsigned orientationMask,
                         LevelComparison* result);
