// reach.h: the player's cell, and the area a fill from it reaches: on row masks for grids up to
// 64 columns wide, cell by cell for any width.
#pragma once

#include <cstdint>
#include <vector>

#include "grid/level.h"

// The index of the first player ("@" or "+") in row-major order among the `count` cells at
// `cells`, or -1 when there is none.
int64_t first_player(const char* cells, int64_t count);
// The cell of the first player of `level` in row-major order; false when it holds none.
bool first_player_cell(const Level* level, GridCell* cell);

// Which cells a fill enters from its start (whatever the start holds), four neighbours a step.
enum class FillRule : unsigned char {
    // Floor, goals, boxes and boxes on goals: where the player could walk if boxes were no
    // obstacle.
    ignoringBoxes,
    // The same, and the walls beside them, which the fill enters but does not go on from.
    ignoringBoxesWithWalls,
    // Floor and goals: where the player walks without pushing.
    withoutPushing,
};

// A grid read where it lies: `rows` rows of `cols` cells, cell (r, c) at cells[r * stride + c];
// nothing is read past the last row's last cell.
struct GridCells {
    const char* cells;
    int64_t stride;
    int32_t rows;
    int32_t cols;
};

// The cells of `level`, read where they lie.
inline GridCells grid_cells(const Level* level) {
    return {level->cells, level->cols, level->rows, level->cols};
}

// The rows and columns that the cells a fill entered span (the start always among them).
struct ReachBox {
    int32_t top;
    int32_t bottom;
    int32_t left;
    int32_t right;
};

// The working room of the fills, owned by the caller (one for each thread that fills) and kept
// from one fill to the next, so that a fill allocates nothing once the room is large enough.
// The results of a fill point into it and last until the next fill with the same room.
struct ReachScratch {
    // The row masks of grids up to 64 rows tall are kept in the record itself, so that a record
    // made for a single fill allocates nothing for most levels; taller grids use rowMasks.
    uint64_t rowRoom[5 * 64];
    std::vector<uint64_t> rowMasks;
    std::vector<unsigned char> cellMarks;
    std::vector<int64_t> stack;
};

// The widest grid that fill_reach_by_rows takes: a row is one word.
constexpr int32_t rowFillWidth = 64;

// A fill on row masks: word r of each mask holds row r, bit c standing for cell (r, c).
struct RowReach {
    // The cells the fill went on through (its start among them).
    const uint64_t* reach;
    // The cells it entered: the reach, and under ignoringBoxesWithWalls the walls beside it.
    const uint64_t* entered;
    // The walls ("#") and the spaces of the grid.
    const uint64_t* walls;
    const uint64_t* spaces;
    // The box of the entered cells.
    ReachBox box;
};

// Fills `grid` (at most rowFillWidth columns) from `start` by `rule`, a whole run of a row at a
// time, sweeping down and up the rows until a sweep grows nothing.
RowReach fill_reach_by_rows(const GridCells& grid, GridCell start, FillRule rule,
                            ReachScratch& scratch);

// The marks of a fill cell by cell, one byte a cell, placed as the cells of the grid.
enum ReachMark : unsigned char {
    notEntered = 0,
    // A cell the fill went on through.
    reachedCell = 1,
    // A wall beside the reach, entered under ignoringBoxesWithWalls.
    enteredWall = 2,
};

struct CellReach {
    // Mark of cell (r, c) at marks[r * stride + c]; the caller may change them until the next
    // fill with the same room.
    unsigned char* marks;
    ReachBox box;
};

// Fills `grid` (of any width) from `start` by `rule`, cell by cell.
CellReach fill_reach_by_cells(const GridCells& grid, GridCell start, FillRule rule,
                              ReachScratch& scratch);
