// normalize.cpp: reduces a grid to the area its pusher can reach, with the walls around it.
//
// A flood fill from the pusher marks every cell he could walk to if boxes were no obstacle
// (floor, goals and boxes), and the walls it runs into. Everything else becomes floor, except the
// outer corners of the kept wall outline, which are filled with wall so that the outline stays
// closed at its corners. The result is cut to the box around the marked cells.
#include "grid/normalize.h"

#include "grid/flood_stack.h"
#include "grid/xsb_symbols.h"

namespace {

constexpr char kept = 'X';
constexpr char corner = 'F';

// True when cell (r, c) of the mark grid is kept.
bool is_kept(const char* mark, int32_t r, int32_t c, int32_t stride) {
    return mark[r * stride + c] == kept;
}

// Marks with 'F' the cells of `mark` (stride `stride`) inside the box top..bottom,
// left..right that are outer corners of the kept wall outline.
void fill_wall_corners(char* mark, const Level* level, int32_t top, int32_t bottom, int32_t left,
                       int32_t right, int32_t stride) {
    // The four 2 x 2 squares around a cell, as (row step, column step): down-right, down-left,
    // up-right, up-left.
    static constexpr int32_t steps[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int32_t i = top; i <= bottom; i++) {
        for (int32_t j = left; j <= right; j++) {
            if (mark[i * stride + j] != ' ') {
                continue;
            }
            for (const auto& step : steps) {
                const int32_t r = i + step[0];
                const int32_t c = j + step[1];
                if (r < top || r > bottom || c < left || c > right) {
                    continue;
                }
                if (is_kept(mark, i, c, stride) && is_kept(mark, r, j, stride) &&
                    is_kept(mark, r, c, stride) && level->cells[r * stride + c] != '#') {
                    mark[i * stride + j] = corner;
                    break;
                }
            }
        }
    }
}

}  // namespace

Level* normalize_level(const Level* level) {
    const int32_t m = level->rows;
    const int32_t n = level->cols;
    char* mark = allocate_2d_char_array(m, n);
    fill_spaces(mark, m, n, n);
    stack_reset();

    int32_t start = -1;
    for (int32_t i = 0; i < m * n; i++) {
        if (is_player_cell(level->cells[i])) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        free_2d_char_array(mark);
        return nullptr;
    }

    mark[start] = kept;
    stack_push(start / n, start % n);
    static constexpr int32_t neighbours[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    while (!stack_is_empty()) {
        int32_t r;
        int32_t c;
        stack_pop(&r, &c);
        for (const auto& step : neighbours) {
            const int32_t nr = r + step[0];
            const int32_t nc = c + step[1];
            if (nr < 0 || nr >= m || nc < 0 || nc >= n || mark[nr * n + nc] == kept) {
                continue;
            }
            switch (level->cells[nr * n + nc]) {
                case '#':
                    mark[nr * n + nc] = kept;
                    break;
                case ' ':
                case '.':
                case '$':
                case '*':
                    mark[nr * n + nc] = kept;
                    stack_push(nr, nc);
                    break;
                default:
                    break;
            }
        }
    }

    int32_t top = m;
    int32_t bottom = -1;
    int32_t left = n;
    int32_t right = -1;
    for (int32_t r = 0; r < m; r++) {
        for (int32_t c = 0; c < n; c++) {
            if (mark[r * n + c] == kept) {
                top = r < top ? r : top;
                bottom = r;
                left = c < left ? c : left;
                right = c > right ? c : right;
            }
        }
    }

    fill_wall_corners(mark, level, top, bottom, left, right, n);

    Level* result = allocate_level(bottom - top + 1, right - left + 1);
    clear_level(result);
    for (int32_t i = top; i <= bottom; i++) {
        for (int32_t j = left; j <= right; j++) {
            const char m_ij = mark[i * n + j];
            char& cell = result->cells[(i - top) * result->cols + (j - left)];
            if (m_ij == kept) {
                cell = level->cells[i * n + j];
            } else if (m_ij == corner) {
                cell = '#';
            }
        }
    }
    free_2d_char_array(mark);
    return result;
}
