// level.cpp: allocation, copying and release of grids.
#include "grid/level.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/frontend.h"

namespace {

// Hands back a record whose fields are all still unset, so each caller must fill in rows, cols and
// cells before passing it on. It comes from malloc, which is why free_level releases it with free
// and not delete.
Level* allocate_record(const char* boxText) {
    Level* level = static_cast<Level*>(std::malloc(sizeof(Level)));
    if (level == nullptr) {
        fatal_out_of_memory("Error in allocating memory.\n", boxText);
    }
    return level;
}

}  // namespace

char* allocate_2d_char_array(int32_t rows, int32_t cols) {
    char* array = nullptr;
    // Multiplied in 64 bits, since 65536 x 65536 would not fit in 32. A negative side turns into a
    // huge number here, but the sign test below keeps it from being used.
    const uint64_t size = static_cast<uint64_t>(rows) * static_cast<uint64_t>(cols);
    if (rows >= 0 && cols >= 0 && size <= SIZE_MAX) {
        // An empty grid still asks for one byte: malloc(0) may return null, which would be taken
        // for running out of memory.
        array = static_cast<char*>(std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size)));
    }
    // A negative side ends here too, because the array was never allocated.
    if (array == nullptr) {
        fatal_out_of_memory("Error in allocating memory.\n",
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
    // Both bounds are inclusive, so rows 2..4 make 3 rows.
    level->rows = lastRow - firstRow + 1;
    level->cols = lastCol - firstCol + 1;
    level->cells = allocate_2d_char_array(level->rows, level->cols);
    for (int32_t i = 0; i < level->rows; i++) {
        // The copy is packed while the source keeps its stride: with firstRow 2, firstCol 1 and
        // stride 10, row 1 of the copy starts at buffer[31].
        std::memcpy(level->cells + static_cast<std::size_t>(i) * level->cols,
                    buffer + static_cast<std::size_t>(firstRow + i) * stride + firstCol,
                    static_cast<std::size_t>(level->cols));
    }
    return level;
}

void free_level(Level* level) {
    if (level == nullptr) {
        return;
    }
    // The cells go first, as their pointer is lost with the record.
    std::free(level->cells);
    std::free(level);
}

// Goes row by row so that the bytes between cols and stride keep their content.
void fill_spaces(char* buffer, int32_t rows, int32_t cols, int32_t stride) {
    for (int32_t r = 0; r < rows; r++) {
        std::memset(buffer + static_cast<std::size_t>(r) * stride, ' ',
                    static_cast<std::size_t>(cols));
    }
}

void clear_level(Level* level) { fill_spaces(level->cells, level->rows, level->cols, level->cols); }

// Eight cells at a time: a byte that equals a kind is found by the carry trick on the word XORed
// with that kind.
int64_t count_cells(const char* cells, int64_t count, const char* kinds) {
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t lows = 0x7f7f7f7f7f7f7f7full;
    int64_t found = 0;
    int64_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        // Copied rather than read through a cast pointer, as the cells need not be aligned for a
        // 64-bit read.
        std::memcpy(&word, cells + i, sizeof word);
        uint64_t equal = 0;
        for (const char* kind = kinds; *kind != '\0'; kind++) {
            // The multiply repeats the kind in all eight bytes, so '#' (0x23) gives
            // 0x2323232323232323 and a cell holding it becomes zero. The sum below cannot carry
            // into the next byte, since 0x7f + 0x7f is 0xfe. Results are ORed, so a kind listed
            // twice counts a cell once.
            const uint64_t x = word ^ (ones * static_cast<unsigned char>(*kind));
            // The high bit of each byte of `x` that is zero is set here, of no other.
            equal |= ~(((x & lows) + lows) | x | lows);
        }
        // One bit a byte at most: the bytes summed by a multiply, with no popcount instruction.
        found += static_cast<int64_t>(((equal >> 7) * ones) >> 56);
    }
    for (; i < count; i++) {
        // strchr also finds the ending NUL of `kinds`, so a NUL cell is ruled out separately,
        // matching the loop above, which never compares with NUL.
        found += std::strchr(kinds, cells[i]) != nullptr && cells[i] != '\0' ? 1 : 0;
    }
    return found;
}
