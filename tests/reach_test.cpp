// reach_test.cpp: the first player, and the reach fill on row masks and cell by cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "grid/orientation.h"
#include "grid/reach.h"
#include "testing/test_support.h"

namespace {

const FillRule rules[] = {FillRule::ignoringBoxes, FillRule::ignoringBoxesWithWalls,
                          FillRule::withoutPushing};

// What a fill entered, as rows of letters: r went on through, w a wall entered, - not entered.
Rows cell_marks(const CellReach& reach, int32_t rows, int32_t cols, int64_t stride) {
    Rows result(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '-'));
    for (int32_t r = 0; r < rows; r++) {
        for (int32_t c = 0; c < cols; c++) {
            result[r][c] = "-rw"[reach.marks[r * stride + c]];
        }
    }
    return result;
}

Rows row_marks(const RowReach& reach, int32_t rows, int32_t cols) {
    Rows result(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '-'));
    for (int32_t r = 0; r < rows; r++) {
        for (int32_t c = 0; c < cols; c++) {
            if (reach.reach[r] >> c & 1) {
                result[r][c] = 'r';
            } else if (reach.entered[r] >> c & 1) {
                result[r][c] = 'w';
            }
        }
    }
    return result;
}

// The box around the marked cells of marks rows.
ReachBox box_of(const Rows& marks) {
    ReachBox box = {static_cast<int32_t>(marks.size()), -1, 1 << 30, -1};
    for (int32_t r = 0; r < static_cast<int32_t>(marks.size()); r++) {
        for (int32_t c = 0; c < static_cast<int32_t>(marks[r].size()); c++) {
            if (marks[r][c] != '-') {
                box = {std::min(box.top, r), std::max(box.bottom, r), std::min(box.left, c),
                       std::max(box.right, c)};
            }
        }
    }
    return box;
}

void expect_box(const ReachBox& box, const ReachBox& expected) {
    EXPECT_EQ(box.top, expected.top);
    EXPECT_EQ(box.bottom, expected.bottom);
    EXPECT_EQ(box.left, expected.left);
    EXPECT_EQ(box.right, expected.right);
}

// A random grid of the characters of levels (and one that no fill enters), walls more often.
Rows random_grid(std::mt19937& random, int32_t rows, int32_t cols) {
    static const char cells[] = "#### ..$*@+-";
    std::uniform_int_distribution<int> pick(0, sizeof cells - 2);
    Rows grid(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), ' '));
    for (std::string& row : grid) {
        for (char& cell : row) {
            cell = cells[pick(random)];
        }
    }
    return grid;
}

}  // namespace

TEST(ReachTest, FirstPlayerInRowMajorOrder) {
    struct Case {
        const char* cells;
        int64_t player;
    };
    const Case cases[] = {
        {"", -1},      {"#$. *", -1}, {"@", 0},  {"+", 0},        {"# $@ +", 3},
        {"# $+ @", 3}, {"##@@", 2},   {"+@", 0}, {"  $ @\n+", 4}, {"--+", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        EXPECT_EQ(first_player(c.cells, static_cast<int64_t>(std::strlen(c.cells))), c.player);
    }
    // Only the cells counted are looked at.
    EXPECT_EQ(first_player("# @", 2), -1);

    struct LevelCase {
        Rows rows;
        bool found;
        GridCell cell;
    };
    const LevelCase levelCases[] = {
        {{"#####", "#$ .#", "#####"}, false, {0, 0}},
        {{"#####", "#. @#", "#+$ #"}, true, {1, 3}},
        {{"#+", "@#"}, true, {0, 1}},
    };
    for (const LevelCase& c : levelCases) {
        SCOPED_TRACE(testing::PrintToString(c.rows));
        const LevelPtr level(level_from_rows(c.rows));
        GridCell cell = {-1, -1};
        ASSERT_EQ(first_player_cell(level.get(), &cell), c.found);
        if (c.found) {
            EXPECT_EQ(cell.row, c.cell.row);
            EXPECT_EQ(cell.col, c.cell.col);
        }
    }
}

TEST(ReachTest, EachRuleEntersItsCells) {
    struct Case {
        const char* name;
        FillRule rule;
        Rows grid;
        GridCell start;
        Rows entered;
    };
    const Rows room = {"#######",  //
                       "#@$ #.#",  //
                       "# #*  #",  //
                       "#.## @#",  //
                       "#######"};
    const Case cases[] = {
        {"boxes are gone through",
         FillRule::ignoringBoxes,
         room,
         {1, 1},
         {"-------", "-rrr-r-", "-r-rrr-", "-r--r--", "-------"}},
        {"and the walls beside the reach entered",
         FillRule::ignoringBoxesWithWalls,
         room,
         {1, 1},
         {"-www-w-", "wrrrwrw", "wrwrrrw", "wrwwr--", "-w--w--"}},
        {"floor and goals only",
         FillRule::withoutPushing,
         room,
         {1, 1},
         {"-------", "-r-----", "-r-----", "-r-----", "-------"}},
        {"the start whatever it holds, another player not",
         FillRule::withoutPushing,
         room,
         {2, 3},
         {"-------", "---r-r-", "---rrr-", "----r--", "-------"}},
        {"the grid's edge ends the fill",
         FillRule::ignoringBoxesWithWalls,
         {" $#", "#@ "},
         {1, 1},
         {"rrw", "wrr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelPtr level(level_from_rows(c.grid));
        const GridCells grid = grid_cells(level.get());
        ReachScratch scratch;
        const RowReach byRows = fill_reach_by_rows(grid, c.start, c.rule, scratch);
        EXPECT_EQ(row_marks(byRows, grid.rows, grid.cols), c.entered);
        expect_box(byRows.box, box_of(c.entered));
        const CellReach byCells = fill_reach_by_cells(grid, c.start, c.rule, scratch);
        EXPECT_EQ(cell_marks(byCells, grid.rows, grid.cols, grid.stride), c.entered);
        expect_box(byCells.box, box_of(c.entered));
    }
}

// The two fills agree on random grids up to a word wide, read where they lie with bytes that a
// fill would enter between the rows; and the cell fill of a grid wider than a word agrees with
// the row fill of the same grid with its sides swapped.
TEST(ReachTest, RowAndCellFillsAgreeOnRandomGrids) {
    std::mt19937 random(29);
    const int32_t widths[] = {1, 2, 7, 15, 16, 17, 31, 33, 63, 64, 65, 70, 100, 130};
    ReachScratch rowScratch;
    ReachScratch cellScratch;
    for (int32_t cols : widths) {
        for (int round = 0; round < 12; round++) {
            // Up to 100 rows, and at most a word of them when the grid is wider than a word, so
            // that the grid with its sides swapped has rows a word wide.
            const int32_t rows =
                1 + static_cast<int32_t>(random() % (cols <= rowFillWidth ? 100 : rowFillWidth));
            const Rows grid = random_grid(random, rows, cols);
            const GridCell start = {static_cast<int32_t>(random() % rows),
                                    static_cast<int32_t>(random() % cols)};
            const FillRule rule = rules[round % 3];
            SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols) + " round " +
                         std::to_string(round));
            // Two more bytes a row, which a fill would enter were they part of the grid.
            const int64_t stride = cols + 2;
            std::string cells;
            for (const std::string& row : grid) {
                cells += row + " .";
            }
            cells.resize(cells.size() - 2);
            const GridCells strided = {cells.data(), stride, rows, cols};
            const Rows byCells = cell_marks(fill_reach_by_cells(strided, start, rule, cellScratch),
                                            rows, cols, stride);
            EXPECT_EQ(byCells[start.row][start.col], 'r');
            if (cols <= rowFillWidth) {
                const RowReach byRows = fill_reach_by_rows(strided, start, rule, rowScratch);
                EXPECT_EQ(row_marks(byRows, rows, cols), byCells);
                expect_box(byRows.box, box_of(byCells));
                continue;
            }
            // Turned on the diagonal from top left to bottom right, the grid has rows <= 64
            // columns.
            const LevelPtr level(level_from_rows(grid));
            const LevelPtr swapped(oriented_level(level.get(), 6));
            const RowReach byRows = fill_reach_by_rows(grid_cells(swapped.get()),
                                                       {start.col, start.row}, rule, rowScratch);
            const LevelPtr marks(level_from_rows(row_marks(byRows, cols, rows)));
            const LevelPtr swappedBack(oriented_level(marks.get(), 6));
            EXPECT_EQ(level_rows(swappedBack.get()), byCells);
        }
    }
}
