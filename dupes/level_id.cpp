// level_id.cpp: the playable form, the canonical form and the identities computed from them.
#include "dupes/level_id.h"

#include <cstring>
#include <vector>

#include "dupes/md5_digest.h"

namespace {

bool is_man(char c) { return c == '@' || c == '+'; }

// The index of the first man in row-major order, or -1.
int64_t find_man(const Level* level) {
    const int64_t size = static_cast<int64_t>(level->rows) * level->cols;
    for (int64_t i = 0; i < size; i++) {
        if (is_man(level->cells[i])) {
            return i;
        }
    }
    return -1;
}

// Marks in `reached` the cells connected to `start` (four neighbours) through cells for which
// `passable` is true; the start cell is marked whatever it holds.
template <typename Passable>
void flood_fill(const char* cells, int32_t rows, int32_t cols, int64_t start,
                std::vector<unsigned char>& reached, Passable passable) {
    reached.assign(static_cast<std::size_t>(rows) * cols, 0);
    std::vector<int64_t> stack;
    reached[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
        const int64_t index = stack.back();
        stack.pop_back();
        const int32_t r = static_cast<int32_t>(index / cols);
        const int32_t c = static_cast<int32_t>(index % cols);
        const int64_t neighbours[4] = {r > 0 ? index - cols : -1, c + 1 < cols ? index + 1 : -1,
                                       r + 1 < rows ? index + cols : -1, c > 0 ? index - 1 : -1};
        for (const int64_t next : neighbours) {
            if (next >= 0 && !reached[next] && passable(cells[next])) {
                reached[next] = 1;
                stack.push_back(next);
            }
        }
    }
}

// The source cell of cell (i, j) of the orientation `orientation` of a rows x cols grid.
int64_t oriented_source(int32_t rows, int32_t cols, int orientation, int32_t i, int32_t j) {
    const bool swap = (orientation & 4) != 0;
    const int32_t height = swap ? cols : rows;
    const int32_t width = swap ? rows : cols;
    const int32_t ii = (orientation & 2) != 0 ? height - 1 - i : i;
    const int32_t jj = (orientation & 1) != 0 ? width - 1 - j : j;
    return swap ? static_cast<int64_t>(jj) * cols + ii : static_cast<int64_t>(ii) * cols + jj;
}

LevelId text_id_of(const Level* level) {
    std::string text;
    text.reserve(static_cast<std::size_t>(level->rows) * (level->cols + 1));
    for (int32_t r = 0; r < level->rows; r++) {
        const char* row = level->cells + static_cast<std::size_t>(r) * level->cols;
        int32_t length = level->cols;
        while (length > 0 && row[length - 1] == ' ') {
            length--;
        }
        text.append(row, static_cast<std::size_t>(length));
        text += '\n';
    }
    return md5_prefix64(md5_digest(text));
}

}  // namespace

Level* oriented_level(const Level* level, int orientation) {
    const bool swap = (orientation & 4) != 0;
    Level* result =
        allocate_level(swap ? level->cols : level->rows, swap ? level->rows : level->cols);
    for (int32_t i = 0; i < result->rows; i++) {
        for (int32_t j = 0; j < result->cols; j++) {
            result->cells[static_cast<std::size_t>(i) * result->cols + j] =
                level->cells[oriented_source(level->rows, level->cols, orientation, i, j)];
        }
    }
    return result;
}

int inverse_orientation(int orientation) {
    // Quarter turns one way (5) and the other (6) undo each other; the rest undo themselves.
    return orientation == 5 ? 6 : orientation == 6 ? 5 : orientation;
}

void oriented_source_cell(int32_t rows, int32_t cols, int orientation, int32_t row, int32_t col,
                          int32_t* sourceRow, int32_t* sourceCol) {
    const int64_t source = oriented_source(rows, cols, orientation, row, col);
    *sourceRow = static_cast<int32_t>(source / cols);
    *sourceCol = static_cast<int32_t>(source % cols);
}

Level* playable_form(const Level* level, int32_t* originRow, int32_t* originCol) {
    const int64_t start = find_man(level);
    if (start < 0) {
        return nullptr;
    }
    const int32_t rows = level->rows;
    const int32_t cols = level->cols;
    std::vector<unsigned char> reached;
    flood_fill(level->cells, rows, cols, start, reached,
               [](char c) { return c == ' ' || c == '.' || c == '$' || c == '*'; });

    int32_t top = rows;
    int32_t bottom = -1;
    int32_t left = cols;
    int32_t right = -1;
    for (int32_t r = 0; r < rows; r++) {
        for (int32_t c = 0; c < cols; c++) {
            if (reached[static_cast<std::size_t>(r) * cols + c]) {
                top = r < top ? r : top;
                bottom = r;
                left = c < left ? c : left;
                right = c > right ? c : right;
            }
        }
    }

    if (originRow != nullptr && originCol != nullptr) {
        *originRow = top - 1;
        *originCol = left - 1;
    }
    Level* result = allocate_level(bottom - top + 3, right - left + 3);
    std::memset(result->cells, '#', static_cast<std::size_t>(result->rows) * result->cols);
    for (int32_t r = top; r <= bottom; r++) {
        for (int32_t c = left; c <= right; c++) {
            const std::size_t index = static_cast<std::size_t>(r) * cols + c;
            if (reached[index]) {
                result
                    ->cells[static_cast<std::size_t>(r - top + 1) * result->cols + (c - left + 1)] =
                    level->cells[index];
            }
        }
    }
    return result;
}

Level* canonical_form(const Level* playable) {
    const int32_t rows = playable->rows;
    const int32_t cols = playable->cols;
    const std::size_t size = static_cast<std::size_t>(rows) * cols;
    std::vector<char> lifted(playable->cells, playable->cells + size);
    std::vector<unsigned char> area(size, 0);
    const int64_t man = find_man(playable);
    if (man >= 0) {
        lifted[man] = lifted[man] == '+' ? '.' : ' ';
        flood_fill(lifted.data(), rows, cols, man, area,
                   [](char c) { return c == ' ' || c == '.'; });
    }

    std::string best;
    std::string text;
    int bestOrientation = 0;
    for (int orientation = 0; orientation < orientationCount; orientation++) {
        const bool swap = (orientation & 4) != 0;
        const int32_t height = swap ? cols : rows;
        const int32_t width = swap ? rows : cols;
        text.clear();
        bool placed = man < 0;
        for (int32_t i = 0; i < height; i++) {
            for (int32_t j = 0; j < width; j++) {
                const int64_t source = oriented_source(rows, cols, orientation, i, j);
                char c = lifted[source];
                if (!placed && area[source]) {
                    c = c == '.' ? '+' : '@';
                    placed = true;
                }
                text += c;
            }
            text += '\n';
        }
        if (orientation == 0 || text < best) {
            best.swap(text);
            bestOrientation = orientation;
        }
    }

    const bool swap = (bestOrientation & 4) != 0;
    Level* result = allocate_level(swap ? cols : rows, swap ? rows : cols);
    for (int32_t i = 0; i < result->rows; i++) {
        std::memcpy(result->cells + static_cast<std::size_t>(i) * result->cols,
                    best.data() + static_cast<std::size_t>(i) * (result->cols + 1),
                    static_cast<std::size_t>(result->cols));
    }
    return result;
}

std::string written_rows(const Level* level) {
    std::string text;
    text.reserve(static_cast<std::size_t>(level->rows) * (level->cols + 1));
    for (int32_t r = 0; r < level->rows; r++) {
        text.append(level->cells + static_cast<std::size_t>(r) * level->cols,
                    static_cast<std::size_t>(level->cols));
        text += '\n';
    }
    return text;
}

bool level_ids(const Level* level, LevelIds* ids) {
    Level* playable = playable_form(level);
    if (playable == nullptr) {
        return false;
    }
    Level* canonical = canonical_form(playable);
    ids->text = text_id_of(level);
    ids->exact = md5_prefix64(md5_digest(written_rows(playable)));
    ids->unique = md5_prefix64(md5_digest(written_rows(canonical)));
    free_level(canonical);
    free_level(playable);
    return true;
}

bool exact_id(const Level* level, LevelId* id) {
    LevelIds ids;
    if (!level_ids(level, &ids)) {
        return false;
    }
    *id = ids.exact;
    return true;
}

bool unique_id(const Level* level, LevelId* id) {
    LevelIds ids;
    if (!level_ids(level, &ids)) {
        return false;
    }
    *id = ids.unique;
    return true;
}

std::string format_level_id(LevelId id) {
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string text(16, '0');
    for (int i = 15; i >= 0; i--) {
        text[static_cast<std::size_t>(i)] = hexDigits[id & 15];
        id >>= 4;
    }
    return text;
}
