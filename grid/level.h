// level.h: the grid record shared by levels and patterns, and the character arrays beneath it.
#pragma once

#include <cstdint>
#include <memory>

// A grid of one-byte cells, row-major: cell (r, c) is cells[r * cols + c]. The record owns
// `cells`. Levels are released with free_level.
struct Level {
    char* cells;
    int32_t rows;
    int32_t cols;
};

// The place of one cell in a grid.
struct GridCell {
    int32_t row;
    int32_t col;
};

// None of these operations returns without a result: when memory runs out the process is
// stopped through fatal_out_of_memory (a line on standard error, a message box, status 1).

// Returns a new rows x cols array, content undefined; released with free_2d_char_array.
char* allocate_2d_char_array(int32_t rows, int32_t cols);
void free_2d_char_array(char* array);

// Returns a new Level of rows x cols with undefined cells; the caller owns it.
Level* allocate_level(int32_t rows, int32_t cols);
// Returns a new copy of `level`; `level` is not changed.
Level* allocate_and_copy_level(const Level* level);
// Returns a new Level cut from a strided buffer: rows firstRow..lastRow and columns
// firstCol..lastCol, both inclusive; cell (r, c) of the buffer is buffer[r * stride + c].
Level* allocate_and_copy_level_3(const char* buffer, int32_t firstRow, int32_t lastRow,
                                 int32_t firstCol, int32_t lastCol, int32_t stride);
// Releases `level` and its cells; null does nothing.
void free_level(Level* level);

// A Level owned by its holder and released with free_level.
struct LevelRelease {
    void operator()(Level* level) const { free_level(level); }
};
using LevelPtr = std::unique_ptr<Level, LevelRelease>;

// The cells of the `count` at `cells` that hold one of the characters of `kinds` (a NUL-ended
// text), counted eight at a time.
int64_t count_cells(const char* cells, int64_t count, const char* kinds);

// Sets the rows x cols rectangle at the start of a strided buffer to spaces.
void fill_spaces(char* buffer, int32_t rows, int32_t cols, int32_t stride);
// Sets every cell of `level` to a space.
void clear_level(Level* level);
