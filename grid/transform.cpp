// transform.cpp: quarter turns and flips of grids, and the eight pattern orientations.
#include "grid/transform.h"

#include <cstring>

Level* currentPattern = nullptr;
Level* patternVariants[8] = {};

Level* rotate_level(Level* level) {
    const int32_t m = level->rows;
    const int32_t n = level->cols;
    Level* result = allocate_level(n, m);
    // Source columns from the last to the first, each read top to bottom, become result rows.
    for (int32_t i = 0; i < n; i++) {
        for (int32_t j = 0; j < m; j++) {
            result->cells[i * m + j] = level->cells[j * n + (n - 1 - i)];
        }
    }
    free_level(level);
    return result;
}

Level* flip_level_vertically(Level* level) {
    const int32_t m = level->rows;
    const int32_t n = level->cols;
    Level* result = allocate_level(m, n);
    for (int32_t r = 0; r < m; r++) {
        std::memcpy(result->cells + (m - 1 - r) * n, level->cells + r * n,
                    static_cast<std::size_t>(n));
    }
    free_level(level);
    return result;
}

void make_pattern_variants(const Level* pattern) {
    for (Level*& entry : patternVariants) {
        free_level(entry);
        entry = nullptr;
    }
    Level* work = allocate_and_copy_level(pattern);
    patternVariants[0] = allocate_and_copy_level(work);
    for (int k = 1; k <= 3; k++) {
        work = rotate_level(work);
        patternVariants[k] = allocate_and_copy_level(work);
    }
    work = flip_level_vertically(work);
    patternVariants[4] = allocate_and_copy_level(work);
    for (int k = 5; k <= 7; k++) {
        work = rotate_level(work);
        patternVariants[k] = allocate_and_copy_level(work);
    }
    free_level(work);
}
