// orientation.cpp: the cell maps of the eight orientations, and a grid written out in one.
#include "grid/orientation.h"

GridCell oriented_cell(int orientation, int32_t rows, int32_t cols, GridCell cell) {
    const Orientation& o = orientations[orientation];
    const int32_t turnedRows = o.swapsSides ? cols : rows;
    const int32_t turnedCols = o.swapsSides ? rows : cols;
    const int32_t row = o.swapsSides ? cell.col : cell.row;
    const int32_t col = o.swapsSides ? cell.row : cell.col;
    return {o.reversesRows ? turnedRows - 1 - row : row,
            o.reversesCols ? turnedCols - 1 - col : col};
}

GridCell source_cell(int orientation, int32_t rows, int32_t cols, GridCell cell) {
    const bool swaps = orientations[orientation].swapsSides;
    return oriented_cell(orientations[orientation].inverse, swaps ? cols : rows,
                         swaps ? rows : cols, cell);
}

OrientedReading oriented_reading(int orientation, int32_t rows, int32_t cols, int64_t stride) {
    const Orientation& o = orientations[orientation];
    OrientedReading reading;
    reading.rows = o.swapsSides ? cols : rows;
    reading.cols = o.swapsSides ? rows : cols;
    // A row of the orientation is a row of the grid (or, with sides swapped, a column), read
    // forwards or backwards; its rows follow each other downwards or upwards.
    const int64_t along = o.swapsSides ? stride : 1;
    const int64_t across = o.swapsSides ? 1 : stride;
    reading.cellStep = o.reversesCols ? -along : along;
    reading.rowStep = o.reversesRows ? -across : across;
    reading.start = (o.reversesCols ? (reading.cols - 1) * along : 0) +
                    (o.reversesRows ? (reading.rows - 1) * across : 0);
    return reading;
}

Level* oriented_level(const Level* level, int orientation) {
    const OrientedReading reading =
        oriented_reading(orientation, level->rows, level->cols, level->cols);
    Level* result = allocate_level(reading.rows, reading.cols);
    char* to = result->cells;
    for (int32_t i = 0; i < reading.rows; i++) {
        int64_t from = reading.start + i * reading.rowStep;
        for (int32_t j = 0; j < reading.cols; j++, from += reading.cellStep) {
            *to++ = level->cells[from];
        }
    }
    return result;
}
