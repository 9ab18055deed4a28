// normalize.cpp: reduces a grid to the area its player can reach, with the walls around it.
//
// A fill from the player enters every cell he could walk to if boxes were no obstacle (floor,
// goals and boxes), and the walls it runs into. Everything else becomes floor, except the outer
// corners of the kept wall outline, which are filled with wall so that the outline stays closed
// at its corners. The result is cut to the box around the entered cells.
#include "grid/normalize.h"

#include <cstddef>
#include <cstring>

namespace {

// The reduction of a level wider than a word, from a fill cell by cell.
void normalize_by_cells(Level* level, const CellReach& reach) {
    const int32_t m = level->rows;
    const int32_t n = level->cols;
    char* cells = level->cells;
    unsigned char* marks = reach.marks;
    const auto at = [n](int32_t r, int32_t c) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(n) +
               static_cast<std::size_t>(c);
    };
    const auto kept = [marks, &at](int32_t r, int32_t c) {
        return marks[at(r, c)] == reachedCell || marks[at(r, c)] == enteredWall;
    };
    const int32_t top = reach.box.top;
    const int32_t bottom = reach.box.bottom;
    const int32_t left = reach.box.left;
    const int32_t right = reach.box.right;

    // The outer corners: a cell left out whose 2 x 2 square (down-right, down-left, up-right,
    // up-left) is otherwise kept, with no wall diagonally across (kept and no wall is the reach).
    // A corner is marked as it is found; it counts as left out for the cells after it.
    constexpr unsigned char corner = 3;
    static constexpr int32_t diagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int32_t i = top; i <= bottom; i++) {
        for (int32_t j = left; j <= right; j++) {
            if (marks[at(i, j)] != notEntered) {
                continue;
            }
            for (const auto& step : diagonals) {
                const int32_t r = i + step[0];
                const int32_t c = j + step[1];
                if (r < 0 || r >= m || c < 0 || c >= n) {
                    continue;
                }
                if (kept(i, c) && kept(r, j) && marks[at(r, c)] == reachedCell) {
                    marks[at(i, j)] = corner;
                    break;
                }
            }
        }
    }

    // Cut to the box, front to back: a cell is never written past where it is read from.
    char* out = cells;
    for (int32_t i = top; i <= bottom; i++) {
        for (int32_t j = left; j <= right; j++) {
            const unsigned char mark = marks[at(i, j)];
            *out++ = mark == reachedCell || mark == enteredWall ? cells[at(i, j)]
                     : mark == corner                           ? '#'
                                                                : ' ';
        }
    }
    level->rows = bottom - top + 1;
    level->cols = right - left + 1;
}

// The reduction of a level at most a word wide, from a fill on row masks.
void normalize_by_rows(Level* level, const RowReach& reach) {
    const int32_t m = level->rows;
    const int32_t n = level->cols;
    char* cells = level->cells;
    const std::size_t rows = static_cast<std::size_t>(m);
    const uint64_t* keep = reach.entered;
    const int32_t top = reach.box.top;
    const int32_t bottom = reach.box.bottom;
    const int32_t left = reach.box.left;
    const int32_t right = reach.box.right;

    // Cut to the box, front to back: a cell is never written past where it is read from.
    const int32_t cols = right - left + 1;
    const uint64_t box = (cols == 64 ? ~uint64_t{0} : (uint64_t{1} << cols) - 1) << left;
    char* out = cells;
    for (int32_t i = top; i <= bottom; i++) {
        const std::size_t r = static_cast<std::size_t>(i);
        // The outer corners: a cell left out whose 2 x 2 square is otherwise kept, with no wall
        // diagonally across (kept and no wall is the reach). None lies outside the box.
        uint64_t found = 0;
        for (std::size_t other : {r + 1, r - 1}) {
            if (other >= rows) {
                continue;
            }
            found |= (keep[r] >> 1) & keep[other] & (reach.reach[other] >> 1);
            found |= (keep[r] << 1) & keep[other] & (reach.reach[other] << 1);
        }
        const uint64_t corner = found & ~keep[r];
        std::memmove(out, cells + r * static_cast<std::size_t>(n) + left,
                     static_cast<std::size_t>(cols));
        // Cells left out become spaces and corners walls; most already are.
        const uint64_t leftOut = box & ~keep[r];
        for (uint64_t blank = leftOut & ~corner & ~reach.spaces[r]; blank != 0;
             blank &= blank - 1) {
            out[__builtin_ctzll(blank) - left] = ' ';
        }
        for (uint64_t wall = leftOut & corner & ~reach.walls[r]; wall != 0; wall &= wall - 1) {
            out[__builtin_ctzll(wall) - left] = '#';
        }
        out += cols;
    }
    level->rows = bottom - top + 1;
    level->cols = cols;
}

}  // namespace

bool normalize_level_in_place(Level* level, ReachScratch& scratch) {
    GridCell player;
    if (!first_player_cell(level, &player)) {
        return false;
    }
    const GridCells grid = grid_cells(level);
    if (level->cols <= rowFillWidth) {
        normalize_by_rows(
            level, fill_reach_by_rows(grid, player, FillRule::ignoringBoxesWithWalls, scratch));
    } else {
        normalize_by_cells(
            level, fill_reach_by_cells(grid, player, FillRule::ignoringBoxesWithWalls, scratch));
    }
    return true;
}

bool normalize_level_in_place(Level* level) {
    ReachScratch scratch;
    return normalize_level_in_place(level, scratch);
}

Level* normalize_level(const Level* level) {
    Level* result = allocate_and_copy_level(level);
    if (!normalize_level_in_place(result)) {
        free_level(result);
        return nullptr;
    }
    return result;
}
