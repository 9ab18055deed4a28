// cell_marks.h: one mark for each cell of a level, saying how a placement of the pattern treated
// it: compared and matched, compared and not matched, ignored by the pattern, or outside it.
#pragma once

#include <cstdint>
#include <vector>

enum CellMark : unsigned char {
    // Outside the compared window.
    cellOutside,
    // A counted cell of the pattern that matched the level here.
    cellMatched,
    // A counted cell of the pattern that did not match the level here.
    cellMismatched,
    // Inside the window under a pattern cell that is not compared (a space while spaces are
    // ignored).
    cellIgnored,
};

// The marks of a rows x cols level, row-major: the mark of cell (r, c) is marks[r * cols + c].
struct CellMarks {
    int32_t rows = 0;
    int32_t cols = 0;
    std::vector<CellMark> marks;
};
