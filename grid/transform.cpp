// transform.cpp: quarter turns and flips of grids.
#include "grid/transform.h"

#include <cstring>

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
