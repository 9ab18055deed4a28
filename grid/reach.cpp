// reach.cpp: the first player, and the fill of the area he reaches: a row of up to 64 cells is
// one word of bits, grown a whole run at a time; wider grids are filled cell by cell.
#include "grid/reach.h"

#include <array>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// How a fill treats a character: it stops there, enters it as a wall (when the rule enters
// walls), or goes on through it.
enum CellKind : unsigned char { stops = 0, wall = 1, goesOn = 2 };

struct CellKinds {
    std::array<unsigned char, 256> kinds;
};

constexpr CellKinds make_cell_kinds(bool throughBoxes) {
    CellKinds result = {};
    result.kinds[static_cast<unsigned char>('#')] = wall;
    result.kinds[static_cast<unsigned char>(' ')] = goesOn;
    result.kinds[static_cast<unsigned char>('.')] = goesOn;
    if (throughBoxes) {
        result.kinds[static_cast<unsigned char>('$')] = goesOn;
        result.kinds[static_cast<unsigned char>('*')] = goesOn;
    }
    return result;
}

constexpr CellKinds throughBoxesKinds = make_cell_kinds(true);
constexpr CellKinds withoutPushingKinds = make_cell_kinds(false);

bool goes_through_boxes(FillRule rule) { return rule != FillRule::withoutPushing; }

// The masks of one row of at most 64 cells: the cells a fill goes on through, the walls and the
// spaces.
struct RowCells {
    uint64_t open;
    uint64_t walls;
    uint64_t spaces;
};

// The masks of the `n` <= 64 cells of `row`; the grid ends at `end`, and cells read past a row's
// last one are masked off.
template <bool throughBoxes>
RowCells classify_row(const char* row, int32_t n, const char* end) {
    RowCells cells = {0, 0, 0};
#if defined(__SSE2__)
    for (int32_t c = 0; c < n; c += 16) {
        const char* chunk = row + c;
        char tail[16];
        if (end - chunk < 16) {
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, chunk, static_cast<std::size_t>(end - chunk));
            chunk = tail;
        }
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
        const __m128i walls = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('#'));
        const __m128i spaces = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
        __m128i open = _mm_or_si128(spaces, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
        if (throughBoxes) {
            open = _mm_or_si128(open, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('$')));
            open = _mm_or_si128(open, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('*')));
        }
        const uint32_t inRow = n - c >= 16 ? 0xffff : (uint32_t{1} << (n - c)) - 1;
        const auto bits = [&](__m128i hits) {
            return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hits)) & inRow)
                   << c;
        };
        cells.open |= bits(open);
        cells.walls |= bits(walls);
        cells.spaces |= bits(spaces);
    }
#else
    (void)end;
    const CellKinds& kinds = throughBoxes ? throughBoxesKinds : withoutPushingKinds;
    for (int32_t c = 0; c < n; c++) {
        const unsigned char kind = kinds.kinds[static_cast<unsigned char>(row[c])];
        cells.open |= static_cast<uint64_t>(kind == goesOn) << c;
        cells.walls |= static_cast<uint64_t>(kind == wall) << c;
        cells.spaces |= static_cast<uint64_t>(row[c] == ' ') << c;
    }
#endif
    return cells;
}

template <bool throughBoxes>
void classify_rows(const GridCells& grid, uint64_t* open, uint64_t* walls, uint64_t* spaces) {
    const char* end = grid.cells + (grid.rows - 1) * grid.stride + grid.cols;
    for (int32_t r = 0; r < grid.rows; r++) {
        const RowCells cells =
            classify_row<throughBoxes>(grid.cells + r * grid.stride, grid.cols, end);
        open[r] = cells.open;
        walls[r] = cells.walls;
        spaces[r] = cells.spaces;
    }
}

// Bits of `row` from each set bit of `seeds` (a subset of `row`) up to the end of its run of
// set bits: the carry of the addition runs up each run from its lowest seed.
inline uint64_t fill_up(uint64_t seeds, uint64_t row) {
    return (((row + seeds) ^ row) & row) | seeds;
}

// Bits of `row` from each set bit of `seeds` (a subset of `row`) down to the start of its run of
// set bits: each step doubles the distance the fill has gone, through cells that are all set.
inline uint64_t fill_down(uint64_t seeds, uint64_t row) {
    uint64_t filled = seeds;
    uint64_t through = row;
    for (int distance = 1; distance < 64; distance *= 2) {
        filled |= through & (filled >> distance);
        through &= through >> distance;
    }
    return filled;
}

// The whole runs of `row` that hold a bit of `seeds` (a subset of `row`).
inline uint64_t fill_runs(uint64_t seeds, uint64_t row) {
    return fill_down(fill_up(seeds, row), row);
}

// Widens `box` to take in (row, col).
inline void widen_box(ReachBox& box, int32_t row, int32_t col) {
    box.top = row < box.top ? row : box.top;
    box.bottom = row > box.bottom ? row : box.bottom;
    box.left = col < box.left ? col : box.left;
    box.right = col > box.right ? col : box.right;
}

}  // namespace

int64_t first_player(const char* cells, int64_t count) {
    // The first "+" before the first "@", or that "@".
    const void* onFloor = std::memchr(cells, '@', static_cast<std::size_t>(count));
    const int64_t before = onFloor != nullptr ? static_cast<const char*>(onFloor) - cells : count;
    const void* onGoal = std::memchr(cells, '+', static_cast<std::size_t>(before));
    if (onGoal != nullptr) {
        return static_cast<const char*>(onGoal) - cells;
    }
    return onFloor != nullptr ? before : -1;
}

bool first_player_cell(const Level* level, GridCell* cell) {
    const int64_t index = first_player(
        level->cells, static_cast<int64_t>(level->rows) * static_cast<int64_t>(level->cols));
    if (index < 0) {
        return false;
    }
    *cell = {static_cast<int32_t>(index / level->cols), static_cast<int32_t>(index % level->cols)};
    return true;
}

RowReach fill_reach_by_rows(const GridCells& grid, GridCell start, FillRule rule,
                            ReachScratch& scratch) {
    const std::size_t rows = static_cast<std::size_t>(grid.rows);
    const bool withWalls = rule == FillRule::ignoringBoxesWithWalls;
    const std::size_t words = rows * (withWalls ? 5 : 4);
    uint64_t* open = scratch.rowRoom;
    if (words > sizeof scratch.rowRoom / sizeof scratch.rowRoom[0]) {
        scratch.rowMasks.resize(words);
        open = scratch.rowMasks.data();
    }
    uint64_t* walls = open + rows;
    uint64_t* spaces = walls + rows;
    uint64_t* reach = spaces + rows;
    uint64_t* entered = withWalls ? reach + rows : reach;
    if (goes_through_boxes(rule)) {
        classify_rows<true>(grid, open, walls, spaces);
    } else {
        classify_rows<false>(grid, open, walls, spaces);
    }
    std::memset(reach, 0, rows * sizeof(uint64_t));

    // The start and the cells the fill goes on through make the open rows; the reach is the
    // open run of the start grown row by row, down then up, until it stops growing.
    const std::size_t startRow = static_cast<std::size_t>(start.row);
    const uint64_t startBit = uint64_t{1} << start.col;
    open[startRow] |= startBit;
    reach[startRow] = fill_runs(startBit, open[startRow]);
    // Grows row r from the reach of a neighbouring row; true when it grew.
    const auto grow = [&](std::size_t r, uint64_t neighbour) {
        const uint64_t seeds = neighbour & open[r] & ~reach[r];
        if (seeds == 0) {
            return false;
        }
        reach[r] |= fill_runs(seeds, open[r]);
        return true;
    };
    // After a sweep down no row can grow from the row above it, and after a sweep up none from
    // the row below: once a sweep grows nothing, what the sweep before it made sure of still
    // holds, and the reach is whole.
    for (int sweeps = 0;; sweeps++) {
        bool grew = false;
        if (sweeps % 2 == 0) {
            for (std::size_t r = 1; r < rows; r++) {
                grew |= grow(r, reach[r - 1]);
            }
        } else {
            for (std::size_t r = rows - 1; r-- > 0;) {
                grew |= grow(r, reach[r + 1]);
            }
        }
        if (!grew && sweeps > 0) {
            break;
        }
    }

    ReachBox box = {grid.rows, -1, grid.cols, -1};
    for (std::size_t r = 0; r < rows; r++) {
        if (withWalls) {
            const uint64_t above = r > 0 ? reach[r - 1] : 0;
            const uint64_t below = r + 1 < rows ? reach[r + 1] : 0;
            const uint64_t beside = (reach[r] << 1) | (reach[r] >> 1) | above | below;
            entered[r] = reach[r] | (walls[r] & beside);
        }
        if (entered[r] != 0) {
            const int32_t row = static_cast<int32_t>(r);
            widen_box(box, row, __builtin_ctzll(entered[r]));
            widen_box(box, row, 63 - __builtin_clzll(entered[r]));
        }
    }
    return {reach, entered, walls, spaces, box};
}

CellReach fill_reach_by_cells(const GridCells& grid, GridCell start, FillRule rule,
                              ReachScratch& scratch) {
    const int64_t stride = grid.stride;
    const int32_t rows = grid.rows;
    const int32_t cols = grid.cols;
    const CellKinds& kinds = goes_through_boxes(rule) ? throughBoxesKinds : withoutPushingKinds;
    const unsigned char wallMark =
        rule == FillRule::ignoringBoxesWithWalls ? enteredWall : notEntered;
    scratch.cellMarks.assign(static_cast<std::size_t>(rows * stride), notEntered);
    unsigned char* marks = scratch.cellMarks.data();
    std::vector<int64_t>& stack = scratch.stack;
    stack.clear();

    const int64_t first = start.row * stride + start.col;
    ReachBox box = {start.row, start.row, start.col, start.col};
    marks[first] = reachedCell;
    stack.push_back(first);
    while (!stack.empty()) {
        const int64_t index = stack.back();
        stack.pop_back();
        const int32_t row = static_cast<int32_t>(index / stride);
        const int32_t col = static_cast<int32_t>(index % stride);
        const auto visit = [&](int64_t next, int32_t nextRow, int32_t nextCol) {
            if (marks[next] != notEntered) {
                return;
            }
            const unsigned char kind = kinds.kinds[static_cast<unsigned char>(grid.cells[next])];
            if (kind == goesOn) {
                marks[next] = reachedCell;
                stack.push_back(next);
            } else if (kind == wall && wallMark != notEntered) {
                marks[next] = wallMark;
            } else {
                return;
            }
            widen_box(box, nextRow, nextCol);
        };
        if (row > 0) {
            visit(index - stride, row - 1, col);
        }
        if (col + 1 < cols) {
            visit(index + 1, row, col + 1);
        }
        if (row + 1 < rows) {
            visit(index + stride, row + 1, col);
        }
        if (col > 0) {
            visit(index - 1, row, col - 1);
        }
    }
    return {marks, box};
}
