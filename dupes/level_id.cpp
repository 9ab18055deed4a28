// level_id.cpp: the playable form, the canonical form and the identities computed from them,
// on working buffers that each thread keeps from one level to the next.
#include "dupes/level_id.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dupes/md5_digest.h"
#include "grid/orientation.h"

namespace {

// The index of the first man in row-major order, or -1.
int64_t find_man(const char* cells, int64_t size) {
    const void* man = std::memchr(cells, '@', static_cast<std::size_t>(size));
    const int64_t end = man != nullptr ? static_cast<const char*>(man) - cells : size;
    const void* manOnGoal = std::memchr(cells, '+', static_cast<std::size_t>(end));
    if (manOnGoal != nullptr) {
        return static_cast<const char*>(manOnGoal) - cells;
    }
    return man != nullptr ? end : -1;
}

// A grid written as rows, each ended with LF: cell (r, c) is text[r * (cols + 1) + c].
struct Written {
    std::vector<char> text;
    int32_t rows = 0;
    int32_t cols = 0;

    int64_t stride() const { return cols + 1; }
    std::size_t size() const {
        return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols + 1);
    }
};

// The buffers of one thread, kept from one level to the next.
struct Scratch {
    std::vector<unsigned char> reached;
    std::vector<int64_t> stack;
    // The reached and enterable cells of each row, as bits.
    std::vector<uint64_t> rowReach;
    std::vector<uint64_t> rowOpen;
    // The playable form, its copy with the man lifted off, and the canonical form.
    Written playable;
    Written lifted;
    Written canonical;
    // The texts of the orientations that may be the canonical form.
    std::vector<char> orientedTexts;
};

Scratch& scratch() {
    thread_local Scratch buffers;
    return buffers;
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "eight cells read as a word hold the first cell in the low byte");

// The `count` bytes at `from` (eight when there are more) as a word, the rest zero; the
// buffer they are in ends at `end`.
inline uint64_t load_word(const char* from, int32_t count, const char* end) {
    uint64_t word = 0;
    if (end - from >= 8) {
        std::memcpy(&word, from, 8);
        if (count < 8) {
            word &= (uint64_t{1} << (8 * count)) - 1;
        }
    } else {
        for (int32_t i = 0; i < count; i++) {
            word |= static_cast<uint64_t>(static_cast<unsigned char>(from[i])) << (8 * i);
        }
    }
    return word;
}

// The bytes of `word` equal to `c`, as their high bits.
uint64_t bytes_equal(uint64_t word, char c) {
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    const uint64_t v = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
    return ~(((v & low7) + low7) | v) & ~low7;
}

// For each byte value, the word whose byte i is 0xFF where bit i of the value is set.
struct ByteMasks {
    uint64_t masks[256];
};

constexpr ByteMasks make_byte_masks() {
    ByteMasks result = {};
    for (int value = 0; value < 256; value++) {
        uint64_t mask = 0;
        for (int bit = 0; bit < 8; bit++) {
            if ((value >> bit) & 1) {
                mask |= uint64_t{0xFF} << (8 * bit);
            }
        }
        result.masks[value] = mask;
    }
    return result;
}

constexpr ByteMasks byteMasks = make_byte_masks();

// The high bits of the eight bytes of `highs` gathered into bits 0 to 7, byte i to bit i.
uint64_t gathered(uint64_t highs) { return ((highs >> 7) * 0x0102040810204080ULL) >> 56; }

// What the fills enter (as function objects, so that each fill is compiled with its own): one
// cell, and eight cells read as a word, as bits.
struct FillCell {
    bool operator()(char c) const { return c == ' ' || c == '.' || c == '$' || c == '*'; }
    uint64_t bits(uint64_t word) const {
        return gathered(bytes_equal(word, ' ') | bytes_equal(word, '.') | bytes_equal(word, '$') |
                        bytes_equal(word, '*'));
    }
};
struct FloorCell {
    bool operator()(char c) const { return c == ' ' || c == '.'; }
    uint64_t bits(uint64_t word) const {
        return gathered(bytes_equal(word, ' ') | bytes_equal(word, '.'));
    }
};

// The rows and columns the reached cells span.
struct Span {
    int32_t top;
    int32_t bottom;
    int32_t left;
    int32_t right;
};

// The fill of the columns firstCol .. firstCol + width - 1 (width at most 64) of a grid whose
// row r starts at cells + r * stride, a row at a time: each row's reached cells are the bits of
// a word (bit c for column firstCol + c), spread to the cells beside and above and below them
// that the fill enters, in passes down and up the grid until a pass changes nothing. The fill
// starts at (startRow, startCol), whatever that cell holds. The span is in bit numbers.
template <typename Passable>
Span fill_by_rows(const char* cells, int64_t stride, int32_t rows, int32_t firstCol, int32_t width,
                  int32_t startRow, int32_t startCol, std::vector<uint64_t>& reach,
                  std::vector<uint64_t>& open, Passable passable) {
    reach.assign(static_cast<std::size_t>(rows), 0);
    open.resize(static_cast<std::size_t>(rows));
    const char* end = cells + (rows - 1) * stride + firstCol + width;
    for (int32_t r = 0; r < rows; r++) {
        const char* row = cells + r * stride + firstCol;
        uint64_t bits = 0;
        for (int32_t c = 0; c < width; c += 8) {
            // Past the width the word holds zero bytes, which no fill enters.
            bits |= passable.bits(load_word(row + c, width - c, end)) << c;
        }
        open[r] = bits;
    }
    reach[startRow] = uint64_t{1} << (startCol - firstCol);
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
        for (int32_t r = startRow; r < rows; r++) {
            changed = spread(r) || changed;
        }
        for (int32_t r = rows - 1; r >= 0; r--) {
            changed = spread(r) || changed;
        }
        for (int32_t r = 0; r < startRow; r++) {
            changed = spread(r) || changed;
        }
    }
    Span span = {rows, -1, 64, -1};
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

// The fill of a grid whose row r starts at cells + r * stride, cell by cell, into `reached`
// (one byte a cell, same stride): the cells outside the grid are never entered.
template <typename Passable>
void fill_by_cells(const char* cells, int64_t stride, int32_t rows, int32_t cols, int64_t start,
                   std::vector<unsigned char>& reached, std::vector<int64_t>& stack,
                   Passable passable) {
    reached.assign(static_cast<std::size_t>(rows * stride), 0);
    stack.clear();
    reached[start] = 1;
    stack.push_back(start);
    while (!stack.empty()) {
        const int64_t index = stack.back();
        stack.pop_back();
        const int32_t row = static_cast<int32_t>(index / stride);
        const int32_t col = static_cast<int32_t>(index % stride);
        auto visit = [&](int64_t next) {
            if (!reached[next] && passable(cells[next])) {
                reached[next] = 1;
                stack.push_back(next);
            }
        };
        if (row > 0) {
            visit(index - stride);
        }
        if (col + 1 < cols) {
            visit(index + 1);
        }
        if (row + 1 < rows) {
            visit(index + stride);
        }
        if (col > 0) {
            visit(index - 1);
        }
    }
}

// Sets `form` to a rows x cols grid of wall, its rows ended with LF.
void fill_with_wall(Written& form, int32_t rows, int32_t cols) {
    form.rows = rows;
    form.cols = cols;
    form.text.assign(form.size(), '#');
    for (int32_t r = 0; r < rows; r++) {
        form.text[static_cast<std::size_t>(r * form.stride() + cols)] = '\n';
    }
}

// The playable form of `level` written into `form`; false when it holds no man. `man`
// receives the man's cell in the form, `originRow` and `originCol` the place in `level` of the
// form's top-left cell.
bool make_playable(const Level* level, Written& form, int64_t* man, int32_t* originRow,
                   int32_t* originCol) {
    const int32_t rows = level->rows;
    const int32_t cols = level->cols;
    const int64_t start = find_man(level->cells, static_cast<int64_t>(rows) * cols);
    if (start < 0) {
        return false;
    }
    const int32_t startRow = static_cast<int32_t>(start / cols);
    const int32_t startCol = static_cast<int32_t>(start % cols);
    Scratch& work = scratch();
    if (cols <= 64) {
        const Span span = fill_by_rows(level->cells, cols, rows, 0, cols, startRow, startCol,
                                       work.rowReach, work.rowOpen, FillCell());
        fill_with_wall(form, span.bottom - span.top + 3, span.right - span.left + 3);
        // Eight cells at a time: the reached ones as read, the others wall.
        const uint64_t walls = 0x0101010101010101ULL * static_cast<unsigned char>('#');
        const int32_t width = span.right - span.left + 1;
        const char* end = level->cells + static_cast<std::size_t>(rows) * cols;
        for (int32_t r = span.top; r <= span.bottom; r++) {
            const char* from = level->cells + static_cast<std::size_t>(r) * cols + span.left;
            char* to = form.text.data() + (r - span.top + 1) * form.stride() + 1;
            const uint64_t reached = work.rowReach[r] >> span.left;
            for (int32_t c = 0; c < width; c += 8) {
                const uint64_t mask = byteMasks.masks[(reached >> c) & 0xFF];
                const uint64_t word =
                    (load_word(from + c, width - c, end) & mask) | (walls & ~mask);
                if (width - c >= 8) {
                    std::memcpy(to + c, &word, 8);
                } else {
                    std::memcpy(to + c, &word, static_cast<std::size_t>(width - c));
                }
            }
        }
        *originRow = span.top - 1;
        *originCol = span.left - 1;
    } else {
        fill_by_cells(level->cells, cols, rows, cols, start, work.reached, work.stack, FillCell());
        const unsigned char* reached = work.reached.data();
        int32_t top = rows;
        int32_t bottom = -1;
        int32_t left = cols;
        int32_t right = -1;
        for (int32_t r = 0; r < rows; r++) {
            const unsigned char* row = reached + static_cast<std::size_t>(r) * cols;
            for (int32_t c = 0; c < cols; c++) {
                if (row[c]) {
                    top = r < top ? r : top;
                    bottom = r;
                    left = c < left ? c : left;
                    break;
                }
            }
            for (int32_t c = cols - 1; c >= 0; c--) {
                if (row[c]) {
                    right = c > right ? c : right;
                    break;
                }
            }
        }
        fill_with_wall(form, bottom - top + 3, right - left + 3);
        for (int32_t r = top; r <= bottom; r++) {
            const std::size_t from = static_cast<std::size_t>(r) * cols;
            char* to = form.text.data() + (r - top + 1) * form.stride() + 1;
            for (int32_t c = left; c <= right; c++) {
                if (reached[from + c]) {
                    to[c - left] = level->cells[from + c];
                }
            }
        }
        *originRow = top - 1;
        *originCol = left - 1;
    }
    *man = (startRow - *originRow) * form.stride() + startCol - *originCol;
    return true;
}

// Writes the rows of a grid, each ended with LF.
void write_rows(const char* cells, int32_t rows, int32_t cols, Written& form) {
    fill_with_wall(form, rows, cols);
    for (int32_t r = 0; r < rows; r++) {
        std::memcpy(form.text.data() + r * form.stride(),
                    cells + static_cast<std::size_t>(r) * cols, static_cast<std::size_t>(cols));
    }
}

// One orientation of a written form, read from the form; and where the man goes back in it:
// the cell of the form (-1 when none) and its place in the orientation's text.
struct Reading {
    int orientation;
    OrientedReading read;
    int64_t manCell;
    GridCell manPlace;
};

// The first cell of the man's area in row-major order of each reading, from the area's bits:
// bit c of area[r] is column c + 1 of row r (the form's first column is wall).
void place_man_by_rows(const std::vector<uint64_t>& area, int32_t rows, int64_t stride,
                       Reading* readings, int count) {
    int32_t top = -1;
    int32_t bottom = -1;
    uint64_t all = 0;
    for (int32_t r = 0; r < rows; r++) {
        if (area[r] != 0) {
            top = top < 0 ? r : top;
            bottom = r;
            all |= area[r];
        }
    }
    const int32_t left = __builtin_ctzll(all);
    const int32_t right = 63 - __builtin_clzll(all);
    for (int k = 0; k < count; k++) {
        Reading& reading = readings[k];
        const Orientation& o = orientations[reading.orientation];
        int32_t row = 0;
        int32_t bit = 0;
        if (!o.swapsSides) {
            // The top or bottom row of the area, and its first or last cell.
            row = o.reversesRows ? bottom : top;
            bit = o.reversesCols ? 63 - __builtin_clzll(area[row]) : __builtin_ctzll(area[row]);
        } else {
            // The left or right column of the area, and its top or bottom cell.
            bit = o.reversesRows ? right : left;
            const uint64_t mask = uint64_t{1} << bit;
            row = o.reversesCols ? bottom : top;
            while ((area[row] & mask) == 0) {
                row += o.reversesCols ? -1 : 1;
            }
        }
        reading.manCell = row * stride + bit + 1;
    }
}

// The same from an area of one byte a cell.
void place_man_by_cells(const std::vector<unsigned char>& area, Reading* readings, int count) {
    for (int k = 0; k < count; k++) {
        Reading& reading = readings[k];
        const OrientedReading& read = reading.read;
        for (int32_t i = 0; i < read.rows && reading.manCell < 0; i++) {
            int64_t cell = read.start + i * read.rowStep;
            for (int32_t j = 0; j < read.cols; j++, cell += read.cellStep) {
                if (area[cell]) {
                    reading.manCell = cell;
                    break;
                }
            }
        }
    }
}

// The canonical form of the written playable form `playable`, whose man (if any) is at cell
// `man`, written into `canonical`; returns the orientation it was taken in.
int canonical_text(const Written& playable, int64_t man, Written& canonical) {
    Scratch& work = scratch();
    Written& lifted = work.lifted;
    lifted.rows = playable.rows;
    lifted.cols = playable.cols;
    lifted.text = playable.text;
    const int32_t rows = lifted.rows;
    const int32_t cols = lifted.cols;
    const int64_t stride = lifted.stride();
    char* cells = lifted.text.data();

    // Every row of a playable form begins and ends with a wall and its first row is all wall,
    // so of two orientations of different widths the narrower writes LF where the wider still
    // writes "#": only the orientations of the smaller width can come first. They all have
    // the same height, and so their line ends fall in the same places.
    Reading candidates[orientationCount];
    int count = 0;
    for (int orientation = 0; orientation < orientationCount; orientation++) {
        const OrientedReading read = oriented_reading(orientation, rows, cols, stride);
        if (read.cols == (rows < cols ? rows : cols)) {
            candidates[count++] = {orientation, read, -1, {-1, -1}};
        }
    }

    if (man >= 0) {
        cells[man] = cells[man] == '+' ? '.' : ' ';
        // The man's area; the form's ring of wall keeps the fill inside it.
        const int32_t manRow = static_cast<int32_t>(man / stride);
        const int32_t manCol = static_cast<int32_t>(man % stride);
        if (cols - 2 <= 64) {
            fill_by_rows(cells, stride, rows, 1, cols - 2, manRow, manCol, work.rowReach,
                         work.rowOpen, FloorCell());
            place_man_by_rows(work.rowReach, rows, stride, candidates, count);
        } else {
            fill_by_cells(cells, stride, rows, cols, man, work.reached, work.stack, FloorCell());
            place_man_by_cells(work.reached, candidates, count);
        }
        for (int k = 0; k < count; k++) {
            Reading& reading = candidates[k];
            const GridCell cell = {static_cast<int32_t>(reading.manCell / stride),
                                   static_cast<int32_t>(reading.manCell % stride)};
            reading.manPlace = oriented_cell(reading.orientation, rows, cols, cell);
        }
    }

    // The candidates' texts are written a row at a time, each into its own part of `texts`;
    // after each row only those whose text is still the smallest go on. Of equal texts the
    // first orientation is taken.
    canonical.rows = candidates[0].read.rows;
    canonical.cols = candidates[0].read.cols;
    const std::size_t size = canonical.size();
    const int64_t textStride = canonical.stride();
    std::vector<char>& texts = work.orientedTexts;
    texts.resize(size * static_cast<std::size_t>(count));
    int alive[orientationCount];
    for (int k = 0; k < count; k++) {
        alive[k] = k;
    }
    int aliveCount = count;
    auto write_row = [&](int k, int32_t i) {
        const Reading& reading = candidates[k];
        const OrientedReading& read = reading.read;
        char* to = texts.data() + static_cast<std::size_t>(k) * size + i * textStride;
        int64_t cell = read.start + i * read.rowStep;
        for (int32_t j = 0; j < read.cols; j++, cell += read.cellStep) {
            to[j] = cells[cell];
        }
        to[read.cols] = '\n';
        if (reading.manPlace.row == i) {
            char& man = to[reading.manPlace.col];
            man = man == '.' ? '+' : '@';
        }
    };
    int32_t row = 0;
    for (; row < canonical.rows && aliveCount > 1; row++) {
        const char* least = nullptr;
        for (int k = 0; k < aliveCount; k++) {
            write_row(alive[k], row);
            const char* text =
                texts.data() + static_cast<std::size_t>(alive[k]) * size + row * textStride;
            if (least == nullptr ||
                std::memcmp(text, least, static_cast<std::size_t>(canonical.cols)) < 0) {
                least = text;
            }
        }
        int kept = 0;
        for (int k = 0; k < aliveCount; k++) {
            const char* text =
                texts.data() + static_cast<std::size_t>(alive[k]) * size + row * textStride;
            if (std::memcmp(text, least, static_cast<std::size_t>(canonical.cols)) == 0) {
                alive[kept++] = alive[k];
            }
        }
        aliveCount = kept;
    }
    const Reading& chosen = candidates[alive[0]];
    for (; row < canonical.rows; row++) {
        write_row(alive[0], row);
    }
    canonical.text.resize(size);
    std::memcpy(canonical.text.data(), texts.data() + static_cast<std::size_t>(alive[0]) * size,
                size);
    return chosen.orientation;
}

// A 64-bit hash of the rows as read without their trailing spaces, eight bytes at a time,
// each row closed by its length. Each step is a bijection of the hash, so two texts that
// differ in one word never meet.
LevelId text_id_of(const Level* level) {
    constexpr uint64_t multiplier = 0x9E3779B97F4A7C15ULL;
    uint64_t hash = 0x2545F4914F6CDD1DULL;
    auto add = [&hash](uint64_t word) {
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 32;
    };
    const char* end = level->cells + static_cast<std::size_t>(level->rows) * level->cols;
    for (int32_t r = 0; r < level->rows; r++) {
        const char* row = level->cells + static_cast<std::size_t>(r) * level->cols;
        int32_t length = level->cols;
        while (length > 0 && row[length - 1] == ' ') {
            length--;
        }
        for (int32_t c = 0; c < length; c += 8) {
            add(load_word(row + c, length - c, end));
        }
        add(uint64_t{1} << 32 | static_cast<uint32_t>(length));
    }
    return hash;
}

// A new Level of the written form.
Level* level_of(const Written& form) {
    Level* level = allocate_level(form.rows, form.cols);
    for (int32_t r = 0; r < form.rows; r++) {
        std::memcpy(level->cells + static_cast<std::size_t>(r) * form.cols,
                    form.text.data() + r * form.stride(), static_cast<std::size_t>(form.cols));
    }
    return level;
}

LevelId digest_of(const Written& form) {
    return md5_prefix64(md5_digest(form.text.data(), form.size()));
}

// The kind of each cell of a playable form for its form key: 0 wall, 1 floor, 2 goal, 3 box,
// 4 box on goal; the man counts as the floor or goal he stands on.
struct KeyKinds {
    unsigned char kinds[256];
};

constexpr KeyKinds make_key_kinds() {
    KeyKinds result = {};
    result.kinds[static_cast<unsigned char>(' ')] = 1;
    result.kinds[static_cast<unsigned char>('@')] = 1;
    result.kinds[static_cast<unsigned char>('.')] = 2;
    result.kinds[static_cast<unsigned char>('+')] = 2;
    result.kinds[static_cast<unsigned char>('$')] = 3;
    result.kinds[static_cast<unsigned char>('*')] = 4;
    return result;
}

constexpr KeyKinds keyKinds = make_key_kinds();

}  // namespace

Level* playable_form(const Level* level, int32_t* originRow, int32_t* originCol) {
    Written& form = scratch().playable;
    int64_t man = 0;
    int32_t row = 0;
    int32_t col = 0;
    if (!make_playable(level, form, &man, &row, &col)) {
        return nullptr;
    }
    if (originRow != nullptr && originCol != nullptr) {
        *originRow = row;
        *originCol = col;
    }
    return level_of(form);
}

Level* canonical_form(const Level* playable) {
    Written form;
    write_rows(playable->cells, playable->rows, playable->cols, form);
    const int64_t man = find_man(form.text.data(), static_cast<int64_t>(form.size()));
    Written canonical;
    canonical_text(form, man, canonical);
    return level_of(canonical);
}

std::string written_rows(const Level* level) {
    Written form;
    write_rows(level->cells, level->rows, level->cols, form);
    return std::string(form.text.data(), form.size());
}

bool level_ids(const Level* level, LevelIds* ids) {
    Scratch& work = scratch();
    int64_t man = 0;
    int32_t originRow = 0;
    int32_t originCol = 0;
    if (!make_playable(level, work.playable, &man, &originRow, &originCol)) {
        return false;
    }
    ids->text = text_id_of(level);
    ids->exact = digest_of(work.playable);
    canonical_text(work.playable, man, work.canonical);
    // Often the level is already in its canonical form: one digest serves both.
    const bool same = work.canonical.size() == work.playable.size() &&
                      std::memcmp(work.canonical.text.data(), work.playable.text.data(),
                                  work.playable.size()) == 0;
    ids->unique = same ? ids->exact : digest_of(work.canonical);
    return true;
}

bool form_key(const Level* level, uint64_t* key) {
    // Each kind of cell but wall is summed over with its place measured from the middle of the
    // playable form (twice the distance, so that it is whole): its count, the sum of x^2 + y^2
    // and the sum of x^2 y^2, which no turn or mirror of the form changes. The form's cells
    // other than wall are the cells the man reaches.
    uint64_t sums[5][3] = {};
    int32_t formRows = 0;
    int32_t formCols = 0;
    // Cell `c` in column `col` of a row whose y^2 is `yy`.
    auto add_cell = [&sums, &formCols](char c, int64_t col, uint64_t yy) {
        const int64_t x = 2 * col - (formCols - 1);
        const uint64_t xx = static_cast<uint64_t>(x * x);
        uint64_t* sum = sums[keyKinds.kinds[static_cast<unsigned char>(c)]];
        sum[0]++;
        sum[1] += xx + yy;
        sum[2] += xx * yy;
    };
    auto y_squared = [&formRows](int64_t row) {
        const int64_t y = 2 * row - (formRows - 1);
        return static_cast<uint64_t>(y * y);
    };
    Scratch& work = scratch();
    const int32_t rows = level->rows;
    const int32_t cols = level->cols;
    if (cols <= 64) {
        const int64_t start = find_man(level->cells, static_cast<int64_t>(rows) * cols);
        if (start < 0) {
            return false;
        }
        const Span span = fill_by_rows(
            level->cells, cols, rows, 0, cols, static_cast<int32_t>(start / cols),
            static_cast<int32_t>(start % cols), work.rowReach, work.rowOpen, FillCell());
        formRows = span.bottom - span.top + 3;
        formCols = span.right - span.left + 3;
        for (int32_t r = span.top; r <= span.bottom; r++) {
            const char* row = level->cells + static_cast<std::size_t>(r) * cols;
            const uint64_t yy = y_squared(r - span.top + 1);
            for (uint64_t bits = work.rowReach[r]; bits != 0; bits &= bits - 1) {
                const int32_t c = __builtin_ctzll(bits);
                add_cell(row[c], c - span.left + 1, yy);
            }
        }
    } else {
        int64_t man = 0;
        int32_t originRow = 0;
        int32_t originCol = 0;
        if (!make_playable(level, work.playable, &man, &originRow, &originCol)) {
            return false;
        }
        const Written& form = work.playable;
        formRows = form.rows;
        formCols = form.cols;
        for (int32_t r = 0; r < form.rows; r++) {
            const char* row = form.text.data() + r * form.stride();
            const uint64_t yy = y_squared(r);
            for (int32_t c = 0; c < form.cols; c++) {
                if (row[c] != '#') {
                    add_cell(row[c], c, yy);
                }
            }
        }
    }
    const uint64_t shorter = static_cast<uint32_t>(std::min(formRows, formCols));
    const uint64_t longer = static_cast<uint32_t>(std::max(formRows, formCols));
    uint64_t hash = 0x6A09E667F3BCC909ULL;
    auto add = [&hash](uint64_t part) {
        hash = (hash ^ part) * 0x9E3779B97F4A7C15ULL;
        hash ^= hash >> 29;
    };
    add(shorter << 32 | longer);
    for (const uint64_t* sum : sums) {
        add(sum[0]);
        add(sum[1]);
        add(sum[2]);
    }
    *key = hash;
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

void append_level_id(std::string& text, LevelId id) {
    static const char hexDigits[] = "0123456789ABCDEF";
    char digits[16];
    for (int i = 15; i >= 0; i--) {
        digits[i] = hexDigits[id & 15];
        id >>= 4;
    }
    text.append(digits, sizeof digits);
}

std::string format_level_id(LevelId id) {
    std::string text;
    append_level_id(text, id);
    return text;
}
