// orientation.h: the eight orientations of a grid (four quarter turns, and the same mirrored) in
// the order the matcher tries them: the name, the cell map and the inverse of each.
#pragma once

#include <cstdint>

#include "grid/level.h"

constexpr int orientationCount = 8;

// One orientation as a map of the cells of a grid of R rows and C columns: cell (r, c) goes to
// (r, c), or, when it swaps sides, to (c, r) of a grid of C rows and R columns; then the rows of
// the result are counted from the bottom when it reverses rows, and its columns from the right
// when it reverses columns.
struct Orientation {
    // What the orientation does to a pattern as typed, as the reports name it.
    const char* name;
    bool swapsSides;
    bool reversesRows;
    bool reversesCols;
    // The orientation that turns this one back.
    int inverse;
};

// The index of an orientation is the variant number the matcher reports (patternVariants): the
// pattern turned a quarter left three times, then that flipped top to bottom and turned a
// quarter left three times more.
inline constexpr Orientation orientations[orientationCount] = {
    // (r, c)
    {"as typed", false, false, false, 0},
    // (C-1-c, r)
    {"turned a quarter left", true, true, false, 3},
    // (R-1-r, C-1-c)
    {"turned half round", false, true, true, 2},
    // (c, R-1-r)
    {"turned a quarter right", true, false, true, 1},
    // (C-1-c, R-1-r)
    {"mirrored on the diagonal from top right to bottom left", true, true, true, 4},
    // (r, C-1-c)
    {"mirrored left to right", false, false, true, 5},
    // (c, r)
    {"mirrored on the diagonal from top left to bottom right", true, false, false, 6},
    // (R-1-r, c)
    {"mirrored top to bottom", false, true, false, 7},
};

// The place in orientation `orientation` of a rows x cols grid of its cell `cell`.
GridCell oriented_cell(int orientation, int32_t rows, int32_t cols, GridCell cell);
// The cell of a rows x cols grid that cell `cell` of its orientation `orientation` shows.
GridCell source_cell(int orientation, int32_t rows, int32_t cols, GridCell cell);

// How orientation `orientation` of a rows x cols grid reads the grid, whose cell (r, c) lies at
// r * stride + c: cell (i, j) of the orientation, which has `rows` rows of `cols` cells, lies at
// start + i * rowStep + j * cellStep.
struct OrientedReading {
    int32_t rows;
    int32_t cols;
    int64_t start;
    int64_t rowStep;
    int64_t cellStep;
};
OrientedReading oriented_reading(int orientation, int32_t rows, int32_t cols, int64_t stride);

// Returns a new Level: `level` in orientation `orientation`. `level` is not changed; the caller
// releases the result with free_level.
Level* oriented_level(const Level* level, int orientation);
