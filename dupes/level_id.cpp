// level_id.cpp: the playable form, the canonical form and the identities computed from them,
// on working buffers that each thread keeps from one level to the next.
#include "dupes/level_id.h"

#include <cstring>
#include <vector>

#include "dupes/md5_digest.h"

namespace {

bool is_man(char c) { return c == '@' || c == '+'; }

// The index of the first man in row-major order, or -1.
int64_t find_man(const char* cells, int64_t size) {
    for (int64_t i = 0; i < size; i++) {
        if (is_man(cells[i])) {
            return i;
        }
    }
    return -1;
}

// A grid in a working buffer.
struct Grid {
    std::vector<char> cells;
    int32_t rows = 0;
    int32_t cols = 0;
};

// The buffers of one thread.
struct Scratch {
    std::vector<unsigned char> reached;
    std::vector<int64_t> stack;
    // The level as read inside a ring of cells the fill does not enter, and its marks.
    std::vector<char> padded;
    std::vector<unsigned char> paddedReached;
    std::vector<int32_t> cellStack;
    // The reached and enterable cells of each row, as bits.
    std::vector<uint64_t> rowReach;
    std::vector<uint64_t> rowOpen;
    Grid playable;
    Grid lifted;
    std::string text;
};

Scratch& scratch() {
    thread_local Scratch buffers;
    return buffers;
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

bool is_fill_cell(char c) { return c == ' ' || c == '.' || c == '$' || c == '*'; }

// The rows and columns the reached cells span.
struct Span {
    int32_t top;
    int32_t bottom;
    int32_t left;
    int32_t right;
};

// The fill of a level at most 64 columns wide, a row at a time: each row's reached cells are
// the bits of a word, spread to the cells beside and above and below them that the fill enters,
// in passes down and up the level until a pass changes nothing.
template <typename Passable>
Span fill_by_rows(const char* cells, int32_t rows, int32_t cols, int64_t start,
                  std::vector<uint64_t>& reach, std::vector<uint64_t>& open, Passable passable) {
    reach.assign(static_cast<std::size_t>(rows), 0);
    open.assign(static_cast<std::size_t>(rows), 0);
    for (int32_t r = 0; r < rows; r++) {
        const char* row = cells + static_cast<std::size_t>(r) * cols;
        uint64_t bits = 0;
        for (int32_t c = 0; c < cols; c++) {
            bits |= static_cast<uint64_t>(passable(row[c])) << c;
        }
        open[r] = bits;
    }
    const int32_t startRow = static_cast<int32_t>(start / cols);
    reach[startRow] = uint64_t{1} << (start % cols);
    // The man's own cell is in whatever it holds.
    open[startRow] |= reach[startRow];
    auto spread = [&](int32_t r) {
        uint64_t bits = reach[r];
        if (r > 0) {
            bits |= reach[r - 1];
        }
        if (r + 1 < rows) {
            bits |= reach[r + 1];
        }
        bits &= open[r];
        if (bits == 0) {
            return false;
        }
        for (;;) {
            const uint64_t wider = (bits | bits << 1 | bits >> 1) & open[r];
            if (wider == bits) {
                break;
            }
            bits = wider;
        }
        const bool changed = bits != reach[r];
        reach[r] = bits;
        return changed;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (int32_t r = 0; r < rows; r++) {
            changed = spread(r) || changed;
        }
        for (int32_t r = rows - 1; r >= 0; r--) {
            changed = spread(r) || changed;
        }
    }
    Span span = {rows, -1, cols, -1};
    for (int32_t r = 0; r < rows; r++) {
        if (reach[r] != 0) {
            span.top = r < span.top ? r : span.top;
            span.bottom = r;
            const int32_t low = __builtin_ctzll(reach[r]);
            const int32_t high = 63 - __builtin_clzll(reach[r]);
            span.left = low < span.left ? low : span.left;
            span.right = high > span.right ? high : span.right;
        }
    }
    return span;
}

// The playable form of `level` into `form`; false when it holds no man. Levels wider than a
// word are filled cell by cell, inside a ring of NUL cells so that the fill needs no bounds.
bool make_playable(const Level* level, Grid& form, int32_t* originRow, int32_t* originCol) {
    const int32_t rows = level->rows;
    const int32_t cols = level->cols;
    const int64_t start = find_man(level->cells, static_cast<int64_t>(rows) * cols);
    if (start < 0) {
        return false;
    }
    Scratch& work = scratch();
    if (cols <= 64) {
        const Span span = fill_by_rows(level->cells, rows, cols, start, work.rowReach, work.rowOpen,
                                       is_fill_cell);
        form.rows = span.bottom - span.top + 3;
        form.cols = span.right - span.left + 3;
        form.cells.assign(static_cast<std::size_t>(form.rows) * static_cast<std::size_t>(form.cols),
                          '#');
        for (int32_t r = span.top; r <= span.bottom; r++) {
            const char* from = level->cells + static_cast<std::size_t>(r) * cols;
            char* to = form.cells.data() + static_cast<std::size_t>(r - span.top + 1) * form.cols +
                       1 - span.left;
            for (uint64_t bits = work.rowReach[r]; bits != 0; bits &= bits - 1) {
                const int32_t c = __builtin_ctzll(bits);
                to[c] = from[c];
            }
        }
        *originRow = span.top - 1;
        *originCol = span.left - 1;
        return true;
    }

    const int32_t stride = cols + 2;
    const std::size_t paddedSize = static_cast<std::size_t>(rows + 2) * stride;
    work.padded.assign(paddedSize, '\0');
    for (int32_t r = 0; r < rows; r++) {
        std::memcpy(work.padded.data() + static_cast<std::size_t>(r + 1) * stride + 1,
                    level->cells + static_cast<std::size_t>(r) * cols,
                    static_cast<std::size_t>(cols));
    }
    work.paddedReached.assign(paddedSize, 0);
    const char* cells = work.padded.data();
    unsigned char* reached = work.paddedReached.data();
    std::vector<int32_t>& stack = work.cellStack;
    stack.clear();
    const int32_t first = static_cast<int32_t>((start / cols + 1) * stride + start % cols + 1);
    reached[first] = 1;
    stack.push_back(first);
    while (!stack.empty()) {
        const int32_t index = stack.back();
        stack.pop_back();
        for (const int32_t next : {index - stride, index + 1, index + stride, index - 1}) {
            if (!reached[next] && is_fill_cell(cells[next])) {
                reached[next] = 1;
                stack.push_back(next);
            }
        }
    }

    // The rows and columns the reached cells span, in the padded grid.
    int32_t top = rows + 1;
    int32_t bottom = 0;
    int32_t left = cols + 1;
    int32_t right = 0;
    for (int32_t r = 1; r <= rows; r++) {
        const unsigned char* row = reached + static_cast<std::size_t>(r) * stride;
        for (int32_t c = 1; c <= cols; c++) {
            if (row[c]) {
                top = r < top ? r : top;
                bottom = r;
                left = c < left ? c : left;
                break;
            }
        }
        for (int32_t c = cols; c >= 1; c--) {
            if (row[c]) {
                right = c > right ? c : right;
                break;
            }
        }
    }
    form.rows = bottom - top + 3;
    form.cols = right - left + 3;
    form.cells.assign(static_cast<std::size_t>(form.rows) * static_cast<std::size_t>(form.cols),
                      '#');
    for (int32_t r = top; r <= bottom; r++) {
        const std::size_t from = static_cast<std::size_t>(r) * stride;
        char* to = form.cells.data() + static_cast<std::size_t>(r - top + 1) * form.cols + 1;
        for (int32_t c = left; c <= right; c++) {
            if (reached[from + c]) {
                to[c - left] = cells[from + c];
            }
        }
    }
    // The padded grid's row and column 1 are the level's 0.
    *originRow = top - 2;
    *originCol = left - 2;
    return true;
}

// Writes the rows of a grid, each ended with LF, into `text`.
void write_rows(const char* cells, int32_t rows, int32_t cols, std::string& text) {
    text.clear();
    for (int32_t r = 0; r < rows; r++) {
        text.append(cells + static_cast<std::size_t>(r) * cols, static_cast<std::size_t>(cols));
        text += '\n';
    }
}

// One orientation of a playable form, its rows read from the form: row i starts at cell
// rowStart + i * rowStep and goes on by cellStep.
struct Reading {
    int orientation;
    int32_t height;
    int32_t width;
    int64_t rowStart;
    int64_t rowStep;
    int64_t cellStep;
    // The cell of the form where the man goes back, or -1.
    int64_t manCell;
};

Reading reading_of(int32_t rows, int32_t cols, int orientation) {
    Reading reading;
    reading.orientation = orientation;
    const bool swap = (orientation & 4) != 0;
    reading.height = swap ? cols : rows;
    reading.width = swap ? rows : cols;
    // A row of the orientation is a row of the form (or, swapped, a column), read forwards or
    // backwards; the rows follow each other downwards or upwards.
    const int64_t along = swap ? cols : 1;
    const int64_t across = swap ? 1 : cols;
    const bool reverseCells = (orientation & 1) != 0;
    const bool reverseRows = (orientation & 2) != 0;
    reading.cellStep = reverseCells ? -along : along;
    reading.rowStep = reverseRows ? -across : across;
    reading.rowStart = (reverseCells ? (reading.width - 1) * along : 0) +
                       (reverseRows ? (reading.height - 1) * across : 0);
    reading.manCell = -1;
    return reading;
}

// The byte of the written text of `reading` for form cell `cell`.
char shown(const char* cells, const Reading& reading, int64_t cell) {
    const char c = cells[cell];
    if (cell == reading.manCell) {
        return c == '.' ? '+' : '@';
    }
    return c;
}

// True when the written text of `a` comes before that of `b`; both have the same width, so
// their line ends fall in the same places.
bool comes_first(const char* cells, const Reading& a, const Reading& b) {
    const int32_t height = a.height < b.height ? a.height : b.height;
    for (int32_t i = 0; i < height; i++) {
        int64_t cellA = a.rowStart + i * a.rowStep;
        int64_t cellB = b.rowStart + i * b.rowStep;
        for (int32_t j = 0; j < a.width; j++, cellA += a.cellStep, cellB += b.cellStep) {
            const unsigned char x = static_cast<unsigned char>(shown(cells, a, cellA));
            const unsigned char y = static_cast<unsigned char>(shown(cells, b, cellB));
            if (x != y) {
                return x < y;
            }
        }
    }
    return a.height < b.height;
}

// The canonical form of the playable form `playable` written into `text`; returns the
// orientation it was taken in.
int canonical_text(const Grid& playable, std::string& text) {
    Scratch& work = scratch();
    Grid& lifted = work.lifted;
    lifted.rows = playable.rows;
    lifted.cols = playable.cols;
    lifted.cells = playable.cells;
    const int32_t rows = lifted.rows;
    const int32_t cols = lifted.cols;
    char* cells = lifted.cells.data();
    const int64_t man = find_man(cells, static_cast<int64_t>(rows) * cols);

    // Every row of a playable form begins and ends with a wall and its first row is all wall,
    // so of two orientations of different widths the narrower writes LF where the wider still
    // writes "#": only the orientations of the smaller width can come first.
    Reading candidates[orientationCount];
    int count = 0;
    for (int orientation = 0; orientation < orientationCount; orientation++) {
        const bool swap = (orientation & 4) != 0;
        const int32_t width = swap ? rows : cols;
        if (width == (rows < cols ? rows : cols)) {
            candidates[count++] = reading_of(rows, cols, orientation);
        }
    }

    if (man >= 0) {
        cells[man] = cells[man] == '+' ? '.' : ' ';
        // The man's area; the form's ring of wall keeps the fill inside it.
        std::vector<unsigned char>& area = work.reached;
        area.assign(static_cast<std::size_t>(rows) * cols, 0);
        auto isFloor = [](char c) { return c == ' ' || c == '.'; };
        if (cols <= 64) {
            fill_by_rows(cells, rows, cols, man, work.rowReach, work.rowOpen, isFloor);
            for (int32_t r = 0; r < rows; r++) {
                for (uint64_t bits = work.rowReach[r]; bits != 0; bits &= bits - 1) {
                    area[static_cast<std::size_t>(r) * cols + __builtin_ctzll(bits)] = 1;
                }
            }
        } else {
            std::vector<int64_t>& stack = work.stack;
            stack.clear();
            area[man] = 1;
            stack.push_back(man);
            while (!stack.empty()) {
                const int64_t index = stack.back();
                stack.pop_back();
                for (const int64_t next : {index - cols, index + 1, index + cols, index - 1}) {
                    if (!area[next] && isFloor(cells[next])) {
                        area[next] = 1;
                        stack.push_back(next);
                    }
                }
            }
        }
        for (int k = 0; k < count; k++) {
            Reading& reading = candidates[k];
            for (int32_t i = 0; i < reading.height && reading.manCell < 0; i++) {
                int64_t cell = reading.rowStart + i * reading.rowStep;
                for (int32_t j = 0; j < reading.width; j++, cell += reading.cellStep) {
                    if (area[cell]) {
                        reading.manCell = cell;
                        break;
                    }
                }
            }
        }
    }

    int best = 0;
    for (int k = 1; k < count; k++) {
        if (comes_first(cells, candidates[k], candidates[best])) {
            best = k;
        }
    }
    const Reading& chosen = candidates[best];
    text.clear();
    for (int32_t i = 0; i < chosen.height; i++) {
        int64_t cell = chosen.rowStart + i * chosen.rowStep;
        for (int32_t j = 0; j < chosen.width; j++, cell += chosen.cellStep) {
            text += shown(cells, chosen, cell);
        }
        text += '\n';
    }
    return chosen.orientation;
}

// FNV-1a, 64 bits, over the rows as read without their trailing spaces, each ended with LF.
LevelId text_id_of(const Level* level) {
    uint64_t hash = 14695981039346656037ULL;
    auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    };
    for (int32_t r = 0; r < level->rows; r++) {
        const char* row = level->cells + static_cast<std::size_t>(r) * level->cols;
        int32_t length = level->cols;
        while (length > 0 && row[length - 1] == ' ') {
            length--;
        }
        for (int32_t c = 0; c < length; c++) {
            add(static_cast<unsigned char>(row[c]));
        }
        add('\n');
    }
    return hash;
}

Level* level_of(const Grid& grid) {
    Level* level = allocate_level(grid.rows, grid.cols);
    std::memcpy(level->cells, grid.cells.data(), grid.cells.size());
    return level;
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
    Grid& form = scratch().playable;
    int32_t row = 0;
    int32_t col = 0;
    if (!make_playable(level, form, &row, &col)) {
        return nullptr;
    }
    if (originRow != nullptr && originCol != nullptr) {
        *originRow = row;
        *originCol = col;
    }
    return level_of(form);
}

Level* canonical_form(const Level* playable) {
    Grid form;
    form.rows = playable->rows;
    form.cols = playable->cols;
    form.cells.assign(playable->cells,
                      playable->cells + static_cast<std::size_t>(form.rows) * form.cols);
    std::string text;
    const int orientation = canonical_text(form, text);
    const bool swap = (orientation & 4) != 0;
    Level* result = allocate_level(swap ? form.cols : form.rows, swap ? form.rows : form.cols);
    for (int32_t i = 0; i < result->rows; i++) {
        std::memcpy(result->cells + static_cast<std::size_t>(i) * result->cols,
                    text.data() + static_cast<std::size_t>(i) * (result->cols + 1),
                    static_cast<std::size_t>(result->cols));
    }
    return result;
}

std::string written_rows(const Level* level) {
    std::string text;
    write_rows(level->cells, level->rows, level->cols, text);
    return text;
}

bool level_ids(const Level* level, LevelIds* ids) {
    Scratch& work = scratch();
    int32_t originRow = 0;
    int32_t originCol = 0;
    if (!make_playable(level, work.playable, &originRow, &originCol)) {
        return false;
    }
    ids->text = text_id_of(level);
    write_rows(work.playable.cells.data(), work.playable.rows, work.playable.cols, work.text);
    ids->exact = md5_prefix64(md5_digest(work.text));
    canonical_text(work.playable, work.text);
    ids->unique = md5_prefix64(md5_digest(work.text));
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
