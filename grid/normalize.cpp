// normalize.cpp: reduces a grid to the area its pusher can reach, with the walls around it.
//
// A flood fill from the pusher marks every cell he could walk to if boxes were no obstacle
// (floor, goals and boxes), and the walls it runs into. Everything else becomes floor, except the
// outer corners of the kept wall outline, which are filled with wall so that the outline stays
// closed at its corners. The result is cut to the box around the marked cells.
#include "grid/normalize.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "grid/flood_stack.h"
#include "grid/xsb_symbols.h"

namespace {

// The marks of the fill, on a grid with a frame of one cell around the level so that no step
// needs a bounds check.
enum Mark : unsigned char {
    unmarked = 0,
    kept = 1,
    corner = 2,
    frame = 3,
};

// How the fill treats a level character: it stops there, keeps the cell (a wall), or keeps it
// and goes on through it.
enum FillKind : unsigned char { stops = 0, keepsOnly = 1, goesOn = 2 };

constexpr std::array<unsigned char, 256> make_fill_kinds() {
    std::array<unsigned char, 256> kinds{};
    kinds[static_cast<unsigned char>('#')] = keepsOnly;
    kinds[static_cast<unsigned char>(' ')] = goesOn;
    kinds[static_cast<unsigned char>('.')] = goesOn;
    kinds[static_cast<unsigned char>('$')] = goesOn;
    kinds[static_cast<unsigned char>('*')] = goesOn;
    return kinds;
}

constexpr std::array<unsigned char, 256> fillKinds = make_fill_kinds();

// The framed mark grid, kept from one level to the next by each thread, as the flood stack is.
thread_local std::vector<unsigned char> marks;

// Sets up the framed mark grid of an m x n level: the frame marked, the level unmarked.
unsigned char* reset_marks(int32_t m, int32_t n) {
    const std::size_t stride = static_cast<std::size_t>(n) + 2;
    const std::size_t size = (static_cast<std::size_t>(m) + 2) * stride;
    marks.assign(size, unmarked);
    unsigned char* mark = marks.data();
    for (std::size_t c = 0; c < stride; c++) {
        mark[c] = frame;
        mark[size - stride + c] = frame;
    }
    for (std::size_t r = 1; r <= static_cast<std::size_t>(m); r++) {
        mark[r * stride] = frame;
        mark[r * stride + stride - 1] = frame;
    }
    return mark;
}

// The reduction of a level wider than a word, by a flood fill from the pusher's cell `start`.
void normalize_by_flood(Level* level, std::size_t start) {
    const int32_t m = level->rows;
    const int32_t n = level->cols;
    char* cells = level->cells;

    // Framed coordinates: level cell (r, c) is mark (r + 1, c + 1).
    const int32_t stride = n + 2;
    unsigned char* mark = reset_marks(m, n);
    const auto cell_at = [cells, n](int32_t r, int32_t c) {
        return cells[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(n) +
                     static_cast<std::size_t>(c - 1)];
    };
    const auto mark_at = [mark, stride](int32_t r, int32_t c) -> unsigned char& {
        return mark[static_cast<std::size_t>(r) * static_cast<std::size_t>(stride) +
                    static_cast<std::size_t>(c)];
    };
    const int32_t startRow = static_cast<int32_t>(start / static_cast<std::size_t>(n)) + 1;
    const int32_t startCol = static_cast<int32_t>(start % static_cast<std::size_t>(n)) + 1;
    int32_t top = startRow;
    int32_t bottom = startRow;
    int32_t left = startCol;
    int32_t right = startCol;
    stack_reset();
    mark_at(startRow, startCol) = kept;
    stack_push(startRow, startCol);
    static constexpr int32_t neighbours[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    while (!stack_is_empty()) {
        int32_t r;
        int32_t c;
        stack_pop(&r, &c);
        for (const auto& step : neighbours) {
            const int32_t nr = r + step[0];
            const int32_t nc = c + step[1];
            unsigned char& target = mark_at(nr, nc);
            if (target != unmarked) {
                continue;
            }
            const unsigned char kind = fillKinds[static_cast<unsigned char>(cell_at(nr, nc))];
            if (kind == stops) {
                continue;
            }
            target = kept;
            top = nr < top ? nr : top;
            bottom = nr > bottom ? nr : bottom;
            left = nc < left ? nc : left;
            right = nc > right ? nc : right;
            if (kind == goesOn) {
                stack_push(nr, nc);
            }
        }
    }

    // The outer corners: a cell left out whose 2 x 2 square (down-right, down-left, up-right,
    // up-left) is otherwise kept, with no wall diagonally across. Cells beyond the box around
    // the kept cells are never kept, so the frame stands in for the box's edge.
    static constexpr int32_t diagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int32_t i = top; i <= bottom; i++) {
        for (int32_t j = left; j <= right; j++) {
            if (mark_at(i, j) != unmarked) {
                continue;
            }
            for (const auto& step : diagonals) {
                const int32_t r = i + step[0];
                const int32_t c = j + step[1];
                if (mark_at(i, c) == kept && mark_at(r, j) == kept && mark_at(r, c) == kept &&
                    cell_at(r, c) != '#') {
                    mark_at(i, j) = corner;
                    break;
                }
            }
        }
    }

    // Cut to the box, front to back: a cell is never written past where it is read from.
    const int32_t cols = right - left + 1;
    char* out = cells;
    for (int32_t i = top; i <= bottom; i++) {
        for (int32_t j = left; j <= right; j++) {
            const unsigned char kind = mark_at(i, j);
            *out++ = kind == kept ? cell_at(i, j) : kind == corner ? '#' : ' ';
        }
    }
    level->rows = bottom - top + 1;
    level->cols = cols;
}

// The row masks of a level at most a word wide: bit c of a row is column c.
thread_local std::vector<uint64_t> rowMasks;

// The masks of the `n` <= 64 cells of `row` that the fill goes on through, that it keeps only
// (walls), and that are spaces. The cells end at `end`: cells of the next row read with a row's
// last ones are masked off.
void classify_row(const char* row, int32_t n, const char* end, uint64_t* goes, uint64_t* walls,
                  uint64_t* spaces) {
    uint64_t goesBits = 0;
    uint64_t wallBits = 0;
    uint64_t spaceBits = 0;
#if defined(__SSE2__)
    for (int32_t c = 0; c < n; c += 16) {
        const char* chunk = row + c;
        char tail[16];
        if (end - chunk < 16) {
            std::memset(tail, 0, sizeof tail);
            std::memcpy(tail, chunk, static_cast<std::size_t>(end - chunk));
            chunk = tail;
        }
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
        const __m128i wall = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('#'));
        const __m128i space = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
        __m128i open = _mm_or_si128(space, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')));
        open = _mm_or_si128(open, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('$')));
        open = _mm_or_si128(open, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('*')));
        const uint32_t inRow = n - c >= 16 ? 0xffff : (uint32_t{1} << (n - c)) - 1;
        const auto bits = [&](__m128i hits) {
            return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(hits)) & inRow)
                   << c;
        };
        goesBits |= bits(open);
        wallBits |= bits(wall);
        spaceBits |= bits(space);
    }
#else
    (void)end;
    for (int32_t c = 0; c < n; c++) {
        const unsigned char kind = fillKinds[static_cast<unsigned char>(row[c])];
        goesBits |= static_cast<uint64_t>(kind == goesOn) << c;
        wallBits |= static_cast<uint64_t>(kind == keepsOnly) << c;
        spaceBits |= static_cast<uint64_t>(row[c] == ' ') << c;
    }
#endif
    *goes = goesBits;
    *walls = wallBits;
    *spaces = spaceBits;
}

// Bits of `row` from each set bit of `seeds` (a subset of `row`) up to the end of its run of
// set bits: the carry of the addition runs up each run from its lowest seed.
inline uint64_t fill_up(uint64_t seeds, uint64_t row) {
    return (((row + seeds) ^ row) & row) | seeds;
}

// Bits of `row` from each set bit of `seeds` (a subset of `row`) down to the start of its run of
// set bits: each step doubles the distance the fill has gone, through cells that are all set.
inline uint64_t fill_down(uint64_t seeds, uint64_t row) {
    uint64_t filled = seeds;
    uint64_t through = row;
    for (int distance = 1; distance < 64; distance *= 2) {
        filled |= through & (filled >> distance);
        through &= through >> distance;
    }
    return filled;
}

// The whole runs of `row` that hold a bit of `seeds` (a subset of `row`).
inline uint64_t fill_runs(uint64_t seeds, uint64_t row) {
    return fill_down(fill_up(seeds, row), row);
}

// The reduction of a level at most a word wide, on row masks: the same fill, done a row at a
// time. The pusher's cell and the cells the fill goes on through make the open rows; the
// reach is the open run of the start grown row by row, down then up, until it stops growing.
void normalize_by_rows(Level* level, std::size_t start) {
    const int32_t m = level->rows;
    const int32_t n = level->cols;
    char* cells = level->cells;
    const std::size_t rows = static_cast<std::size_t>(m);
    rowMasks.assign(rows * 6, 0);
    uint64_t* open = rowMasks.data();
    uint64_t* walls = open + rows;
    uint64_t* reach = walls + rows;
    uint64_t* keep = reach + rows;
    uint64_t* corners = keep + rows;
    uint64_t* spaces = corners + rows;
    const char* cellsEnd = cells + rows * static_cast<std::size_t>(n);
    for (std::size_t r = 0; r < rows; r++) {
        classify_row(cells + r * static_cast<std::size_t>(n), n, cellsEnd, &open[r], &walls[r],
                     &spaces[r]);
    }
    const std::size_t startRow = start / static_cast<std::size_t>(n);
    const uint64_t startBit = uint64_t{1} << (start % static_cast<std::size_t>(n));
    open[startRow] |= startBit;
    reach[startRow] = fill_runs(startBit, open[startRow]);
    // Grows row r from the reach of a neighbouring row; true when it grew.
    const auto grow = [&](std::size_t r, uint64_t neighbour) {
        const uint64_t seeds = neighbour & open[r] & ~reach[r];
        if (seeds == 0) {
            return false;
        }
        reach[r] |= fill_runs(seeds, open[r]);
        return true;
    };
    // After a sweep down no row can grow from the row above it, and after a sweep up none from
    // the row below: once a sweep grows nothing, what the sweep before it made sure of still
    // holds, and the reach is whole.
    for (int sweeps = 0;; sweeps++) {
        bool grew = false;
        if (sweeps % 2 == 0) {
            for (std::size_t r = 1; r < rows; r++) {
                grew |= grow(r, reach[r - 1]);
            }
        } else {
            for (std::size_t r = rows - 1; r-- > 0;) {
                grew |= grow(r, reach[r + 1]);
            }
        }
        if (!grew && sweeps > 0) {
            break;
        }
    }

    // Kept: the reach and the walls beside it.
    int32_t top = -1;
    int32_t bottom = -1;
    int32_t left = n;
    int32_t right = -1;
    for (std::size_t r = 0; r < rows; r++) {
        const uint64_t above = r > 0 ? reach[r - 1] : 0;
        const uint64_t below = r + 1 < rows ? reach[r + 1] : 0;
        const uint64_t beside = (reach[r] << 1) | (reach[r] >> 1) | above | below;
        keep[r] = reach[r] | (walls[r] & beside);
        if (keep[r] != 0) {
            top = top < 0 ? static_cast<int32_t>(r) : top;
            bottom = static_cast<int32_t>(r);
            const int32_t low = __builtin_ctzll(keep[r]);
            const int32_t high = 63 - __builtin_clzll(keep[r]);
            left = low < left ? low : left;
            right = high > right ? high : right;
        }
    }
    // The outer corners: a cell left out whose 2 x 2 square is otherwise kept, with no wall
    // diagonally across (kept and no wall is the reach). None lies outside the box around the
    // kept cells.
    for (std::size_t r = 0; r < rows; r++) {
        uint64_t found = 0;
        for (std::size_t other : {r + 1, r - 1}) {
            if (other >= rows) {
                continue;
            }
            found |= (keep[r] >> 1) & keep[other] & (reach[other] >> 1);
            found |= (keep[r] << 1) & keep[other] & (reach[other] << 1);
        }
        corners[r] = found & ~keep[r];
    }

    // Cut to the box, front to back: a cell is never written past where it is read from.
    const int32_t cols = right - left + 1;
    const uint64_t box = (cols == 64 ? ~uint64_t{0} : (uint64_t{1} << cols) - 1) << left;
    char* out = cells;
    for (int32_t i = top; i <= bottom; i++) {
        std::memmove(out, cells + static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + left,
                     static_cast<std::size_t>(cols));
        // Cells left out become spaces and corners walls; most already are.
        const uint64_t corner = corners[i];
        const uint64_t leftOut = box & ~keep[i];
        for (uint64_t blank = leftOut & ~corner & ~spaces[i]; blank != 0; blank &= blank - 1) {
            out[__builtin_ctzll(blank) - left] = ' ';
        }
        for (uint64_t wall = leftOut & corner & ~walls[i]; wall != 0; wall &= wall - 1) {
            out[__builtin_ctzll(wall) - left] = '#';
        }
        out += cols;
    }
    level->rows = bottom - top + 1;
    level->cols = cols;
}

}  // namespace

bool normalize_level_in_place(Level* level) {
    const std::size_t total =
        static_cast<std::size_t>(level->rows) * static_cast<std::size_t>(level->cols);
    // The first pusher in row-major order: the first "+" before the first "@", or that "@".
    const char* cells = level->cells;
    const void* man = std::memchr(cells, '@', total);
    const std::size_t before =
        man != nullptr ? static_cast<std::size_t>(static_cast<const char*>(man) - cells) : total;
    const void* manOnGoal = std::memchr(cells, '+', before);
    if (manOnGoal == nullptr && man == nullptr) {
        return false;
    }
    const std::size_t start =
        manOnGoal != nullptr ? static_cast<std::size_t>(static_cast<const char*>(manOnGoal) - cells)
                             : before;
    if (level->cols <= 64) {
        normalize_by_rows(level, start);
    } else {
        normalize_by_flood(level, start);
    }
    return true;
}

Level* normalize_level(const Level* level) {
    Level* result = allocate_and_copy_level(level);
    if (!normalize_level_in_place(result)) {
        free_level(result);
        return nullptr;
    }
    return result;
}
