// orientation_test.cpp: the table of the eight orientations: names, cell maps, inverses, and
// grids written out in each.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "grid/orientation.h"
#include "testing/test_support.h"

namespace {

// `level` in orientation `orientation`; `level` is released.
Level* reoriented(Level* level, int orientation) {
    Level* result = oriented_level(level, orientation);
    free_level(level);
    return result;
}

}  // namespace

TEST(OrientationTest, TurnsCounterClockwiseAndFlipsUpsideDown) {
    Level* turned = reoriented(level_from_rows({"ab", "cd", "ef"}), 1);
    EXPECT_EQ(level_rows(turned), (Rows{"bdf", "ace"}));
    Level* flipped = reoriented(level_from_rows({"ab", "cd", "ef"}), 7);
    EXPECT_EQ(level_rows(flipped), (Rows{"ef", "cd", "ab"}));

    for (int k = 0; k < 3; k++) {
        turned = reoriented(turned, 1);
    }
    EXPECT_EQ(level_rows(turned), (Rows{"ab", "cd", "ef"}));
    flipped = reoriented(reoriented(flipped, 7), 7);
    EXPECT_EQ(level_rows(flipped), (Rows{"ef", "cd", "ab"}));
    free_level(turned);
    free_level(flipped);
}

// Each orientation by its name, and the grid it makes of "abc" over "def": the cell at row r,
// column c of a grid of R rows and C columns goes where the README's table of orientations says.
TEST(OrientationTest, OrientationsTurnAndMirror) {
    struct Case {
        const char* name;
        Rows turned;
    };
    const Case cases[orientationCount] = {
        // (r, c)
        {"as typed", {"abc", "def"}},
        // (C-1-c, r)
        {"turned a quarter left", {"cf", "be", "ad"}},
        // (R-1-r, C-1-c)
        {"turned half round", {"fed", "cba"}},
        // (c, R-1-r)
        {"turned a quarter right", {"da", "eb", "fc"}},
        // (C-1-c, R-1-r)
        {"mirrored on the diagonal from top right to bottom left", {"fc", "eb", "da"}},
        // (r, C-1-c)
        {"mirrored left to right", {"cba", "fed"}},
        // (c, r)
        {"mirrored on the diagonal from top left to bottom right", {"ad", "be", "cf"}},
        // (R-1-r, c)
        {"mirrored top to bottom", {"def", "abc"}},
    };
    const LevelPtr level(level_from_rows({"abc", "def"}));
    for (int k = 0; k < orientationCount; k++) {
        SCOPED_TRACE(k);
        EXPECT_STREQ(orientations[k].name, cases[k].name);
        const LevelPtr turned(oriented_level(level.get(), k));
        EXPECT_EQ(level_rows(turned.get()), cases[k].turned);
    }
}

// On grids of several shapes every map is one to one onto its turned grid, and its inverse (and
// source_cell) takes every cell back to where it came from.
TEST(OrientationTest, EachMapAndItsInverseComposeToIdentity) {
    const std::pair<int32_t, int32_t> shapes[] = {{1, 1}, {1, 4}, {4, 1}, {3, 3}, {2, 7}, {6, 5}};
    for (const auto& shape : shapes) {
        const int32_t rows = shape.first;
        const int32_t cols = shape.second;
        for (int k = 0; k < orientationCount; k++) {
            SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols) + " orientation " +
                         std::to_string(k));
            const Orientation& o = orientations[k];
            EXPECT_EQ(orientations[o.inverse].inverse, k);
            const int32_t turnedRows = o.swapsSides ? cols : rows;
            const int32_t turnedCols = o.swapsSides ? rows : cols;
            std::set<std::pair<int32_t, int32_t>> places;
            for (int32_t r = 0; r < rows; r++) {
                for (int32_t c = 0; c < cols; c++) {
                    const GridCell to = oriented_cell(k, rows, cols, {r, c});
                    ASSERT_GE(to.row, 0);
                    ASSERT_LT(to.row, turnedRows);
                    ASSERT_GE(to.col, 0);
                    ASSERT_LT(to.col, turnedCols);
                    places.insert({to.row, to.col});
                    const GridCell back = oriented_cell(o.inverse, turnedRows, turnedCols, to);
                    EXPECT_EQ(back.row, r);
                    EXPECT_EQ(back.col, c);
                    const GridCell source = source_cell(k, rows, cols, to);
                    EXPECT_EQ(source.row, r);
                    EXPECT_EQ(source.col, c);
                }
            }
            EXPECT_EQ(places.size(), static_cast<std::size_t>(rows) * cols);
        }
    }
}

// A grid written out in an orientation, and a strided reading of it, hold each cell where the
// cell map puts it.
TEST(OrientationTest, WrittenGridsAndReadingsFollowTheCellMap) {
    const Rows grid = {"abcd", "efgh", "ijkl"};
    const int32_t rows = 3;
    const int32_t cols = 4;
    // The same grid with rows 6 bytes apart.
    const std::string strided = "abcd..efgh..ijkl";
    const LevelPtr level(level_from_rows(grid));
    for (int k = 0; k < orientationCount; k++) {
        SCOPED_TRACE(k);
        const LevelPtr turned(oriented_level(level.get(), k));
        const OrientedReading reading = oriented_reading(k, rows, cols, 6);
        EXPECT_EQ(reading.rows, turned->rows);
        EXPECT_EQ(reading.cols, turned->cols);
        for (int32_t r = 0; r < rows; r++) {
            for (int32_t c = 0; c < cols; c++) {
                const GridCell to = oriented_cell(k, rows, cols, {r, c});
                EXPECT_EQ(turned->cells[to.row * turned->cols + to.col], grid[r][c]);
                EXPECT_EQ(
                    strided[reading.start + to.row * reading.rowStep + to.col * reading.cellStep],
                    grid[r][c]);
            }
        }
    }
}
