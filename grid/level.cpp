// level.cpp: allocation, copying and release of grids, the flood-fill stack and the pattern
// cell counts, with the out-of-memory stop they share.
#include "grid/level.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/platform.h"

int64_t totalNumOfTiles = 0;
int64_t totalNumOfSpaces = 0;

Window messageBoxOwner = nullptr;

namespace {

struct StackElement {
    int32_t row;
    int32_t col;
    StackElement* below;
};

StackElement* stackTop = nullptr;

[[noreturn]] void out_of_memory(const char* errorLine, const char* boxText) {
    std::fputs(errorLine, stderr);
    std::fflush(stderr);
    show_message_box(messageBoxOwner, "Debug", boxText);
    std::exit(1);
}

Level* allocate_record(const char* boxText) {
    Level* level = static_cast<Level*>(std::malloc(sizeof(Level)));
    if (level == nullptr) {
        out_of_memory("Error in allocating memory.\n", boxText);
    }
    return level;
}

void count_cell(char c) {
    if (c == ' ') {
        totalNumOfSpaces++;
    } else {
        totalNumOfTiles++;
    }
}

}  // namespace

char* allocate_2d_char_array(int32_t rows, int32_t cols) {
    char* array = nullptr;
    const uint64_t size = static_cast<uint64_t>(rows) * static_cast<uint64_t>(cols);
    if (rows >= 0 && cols >= 0 && size <= SIZE_MAX) {
        array = static_cast<char*>(std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size)));
    }
    if (array == nullptr) {
        out_of_memory("Error in allocating memory.\n",
                      "allocate_2d_char_array(): Error in allocating memory");
    }
    return array;
}

void free_2d_char_array(char* array) { std::free(array); }

Level* allocate_level(int32_t rows, int32_t cols) {
    Level* level = allocate_record("allocate_level(): Error in allocating memory");
    level->rows = rows;
    level->cols = cols;
    level->cells = allocate_2d_char_array(rows, cols);
    return level;
}

Level* allocate_and_copy_level(const Level* source) {
    Level* level = allocate_record("allocate_and_copy_level(): Error in allocating memory");
    level->rows = source->rows;
    level->cols = source->cols;
    level->cells = allocate_2d_char_array(source->rows, source->cols);
    std::memcpy(level->cells, source->cells,
                static_cast<std::size_t>(source->rows) * static_cast<std::size_t>(source->cols));
    return level;
}

Level* allocate_and_copy_level_3(const char* buffer, int32_t firstRow, int32_t lastRow,
                                 int32_t firstCol, int32_t lastCol, int32_t stride) {
    Level* level = allocate_record("allocate_and_copy_level_3(1): Error in allocating memory");
    level->rows = lastRow - firstRow + 1;
    level->cols = lastCol - firstCol + 1;
    level->cells = allocate_2d_char_array(level->rows, level->cols);
    for (int32_t i = 0; i < level->rows; i++) {
        std::memcpy(level->cells + static_cast<std::size_t>(i) * level->cols,
                    buffer + static_cast<std::size_t>(firstRow + i) * stride + firstCol,
                    static_cast<std::size_t>(level->cols));
    }
    return level;
}

Level* allocate_and_copy_pattern(const char* buffer, int32_t rows, int32_t cols, int32_t stride,
                                 int mode) {
    Level* level = allocate_record("allocate_and_copy_pattern(1): Error in allocating memory");
    int32_t offset = mode == 0 ? 1 : 0;
    level->rows = rows - 2 * offset;
    level->cols = cols - 2 * offset;
    level->cells = allocate_2d_char_array(level->rows, level->cols);
    totalNumOfTiles = 0;
    totalNumOfSpaces = 0;
    for (int32_t i = 0; i < level->rows; i++) {
        for (int32_t j = 0; j < level->cols; j++) {
            char c = buffer[static_cast<std::size_t>(i + offset) * stride + j + offset];
            level->cells[static_cast<std::size_t>(i) * level->cols + j] = c;
            count_cell(c);
        }
    }
    return level;
}

void free_level(Level* level) {
    if (level == nullptr) {
        return;
    }
    std::free(level->cells);
    std::free(level);
}

void fill_spaces(char* buffer, int32_t rows, int32_t cols, int32_t stride) {
    for (int32_t r = 0; r < rows; r++) {
        std::memset(buffer + static_cast<std::size_t>(r) * stride, ' ',
                    static_cast<std::size_t>(cols));
    }
}

void clear_level(Level* level) { fill_spaces(level->cells, level->rows, level->cols, level->cols); }

void stack_push(int32_t row, int32_t col) {
    StackElement* element = static_cast<StackElement*>(std::malloc(sizeof(StackElement)));
    if (element == nullptr) {
        out_of_memory("Error in allocating memroy!", "stack_push(): Error in allocating memory");
    }
    element->row = row;
    element->col = col;
    element->below = stackTop;
    stackTop = element;
}

void stack_pop(int32_t* row, int32_t* col) {
    StackElement* element = stackTop;
    *row = element->row;
    *col = element->col;
    stackTop = element->below;
    std::free(element);
}

bool stack_is_empty() { return stackTop == nullptr; }

void stack_reset() {
    while (!stack_is_empty()) {
        int32_t row;
        int32_t col;
        stack_pop(&row, &col);
    }
}

void count_pattern_cells(const Level* pattern) {
    totalNumOfTiles = 0;
    totalNumOfSpaces = 0;
    std::size_t size = static_cast<std::size_t>(pattern->rows) * pattern->cols;
    for (std::size_t i = 0; i < size; i++) {
        count_cell(pattern->cells[i]);
    }
}
