// level.h: the grid record shared by levels and patterns, the character arrays beneath it,
// the flood-fill stack and the cell counts of the pattern made last.
#pragma once

#include <cstdint>

// A grid of one-byte cells, row-major: cell (r, c) is cells[r * cols + c]. The record owns
// `cells`. Levels are released with free_level.
struct Level {
    char* cells;
    int32_t rows;
    int32_t cols;
};

// Cells of the pattern made last: non-space cells and space cells. Written only by
// allocate_and_copy_pattern and count_pattern_cells.
extern int64_t totalNumOfTiles;
extern int64_t totalNumOfSpaces;

// None of these operations returns without a result: when memory runs out the process is
// stopped with a line on standard error and a message box (exit status 1).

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
// Returns a new pattern Level from the rows x cols rectangle at the start of `buffer`: mode 1
// copies it whole, mode 0 drops its outermost ring. Recounts totalNumOfTiles and
// totalNumOfSpaces over the cells copied.
Level* allocate_and_copy_pattern(const char* buffer, int32_t rows, int32_t cols, int32_t stride,
                                 int mode);
// Releases `level` and its cells; null does nothing.
void free_level(Level* level);

// Sets the rows x cols rectangle at the start of a strided buffer to spaces.
void fill_spaces(char* buffer, int32_t rows, int32_t cols, int32_t stride);
// Sets every cell of `level` to a space.
void clear_level(Level* level);

// The process-wide flood-fill stack of (row, col) pairs.
void stack_push(int32_t row, int32_t col);
// Pops the top pair; called only when the stack is not empty.
void stack_pop(int32_t* row, int32_t* col);
bool stack_is_empty();
// Forgets every element (they are all popped by a completed fill).
void stack_reset();

// Recounts totalNumOfTiles and totalNumOfSpaces over `pattern`.
void count_pattern_cells(const Level* pattern);
