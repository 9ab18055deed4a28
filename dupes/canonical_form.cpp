// canonical_form.cpp: the orientations that can come first are read straight from the lifted
// form a row at a time, and only those still the smallest go on to the next row.
#include "dupes/canonical_form.h"

#include <cstring>

#include "grid/orientation.h"

namespace {

// One orientation of a written form, read from the form's text; and where the player goes back
// in it: the cell of the form (-1 when none) and its place in the orientation's text.
struct Candidate {
    int orientation;
    OrientedReading reading;
    int64_t playerCell;
    GridCell playerPlace;
};

// The first cell of the player's area in row-major order of each candidate, from the area's row
// masks.
void place_player_by_rows(const RowReach& area, int64_t stride, Candidate* candidates, int count) {
    const ReachBox& box = area.box;
    for (int k = 0; k < count; k++) {
        Candidate& candidate = candidates[k];
        const Orientation& o = orientations[candidate.orientation];
        int32_t row = 0;
        int32_t bit = 0;
        if (!o.swapsSides) {
            // The top or bottom row of the area, and its first or last cell.
            row = o.reversesRows ? box.bottom : box.top;
            bit = o.reversesCols ? 63 - __builtin_clzll(area.reach[row])
                                 : __builtin_ctzll(area.reach[row]);
        } else {
            // The left or right column of the area, and its top or bottom cell.
            bit = o.reversesRows ? box.right : box.left;
            const uint64_t mask = uint64_t{1} << bit;
            row = o.reversesCols ? box.bottom : box.top;
            while ((area.reach[row] & mask) == 0) {
                row += o.reversesCols ? -1 : 1;
            }
        }
        candidate.playerCell = row * stride + bit;
    }
}

// The same from the area's marks cell by cell.
void place_player_by_cells(const CellReach& area, Candidate* candidates, int count) {
    for (int k = 0; k < count; k++) {
        Candidate& candidate = candidates[k];
        const OrientedReading& reading = candidate.reading;
        for (int32_t i = 0; i < reading.rows && candidate.playerCell < 0; i++) {
            int64_t cell = reading.start + i * reading.rowStep;
            for (int32_t j = 0; j < reading.cols; j++, cell += reading.cellStep) {
                if (area.marks[cell] == reachedCell) {
                    candidate.playerCell = cell;
                    break;
                }
            }
        }
    }
}

}  // namespace

void write_canonical_form(const WrittenGrid& playable, int64_t player, CanonicalScratch& scratch,
                          WrittenGrid& canonical) {
    WrittenGrid& lifted = scratch.lifted;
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
    Candidate candidates[orientationCount];
    int count = 0;
    for (int orientation = 0; orientation < orientationCount; orientation++) {
        const OrientedReading reading = oriented_reading(orientation, rows, cols, stride);
        if (reading.cols == (rows < cols ? rows : cols)) {
            candidates[count++] = {orientation, reading, -1, {-1, -1}};
        }
    }

    if (player >= 0) {
        cells[player] = cells[player] == '+' ? '.' : ' ';
        // The player's area; the form's ring of wall keeps the fill inside it.
        const GridCells grid = {cells, stride, rows, cols};
        const GridCell start = {static_cast<int32_t>(player / stride),
                                static_cast<int32_t>(player % stride)};
        if (cols <= rowFillWidth) {
            place_player_by_rows(
                fill_reach_by_rows(grid, start, FillRule::withoutPushing, scratch.reach), stride,
                candidates, count);
        } else {
            place_player_by_cells(
                fill_reach_by_cells(grid, start, FillRule::withoutPushing, scratch.reach),
                candidates, count);
        }
        for (int k = 0; k < count; k++) {
            Candidate& candidate = candidates[k];
            const GridCell cell = {static_cast<int32_t>(candidate.playerCell / stride),
                                   static_cast<int32_t>(candidate.playerCell % stride)};
            candidate.playerPlace = oriented_cell(candidate.orientation, rows, cols, cell);
        }
    }

    // The candidates' texts are written a row at a time, each into its own part of `texts`;
    // after each row only those whose text is still the smallest go on. Of equal texts the
    // first orientation is taken.
    canonical.rows = candidates[0].reading.rows;
    canonical.cols = candidates[0].reading.cols;
    const std::size_t size = canonical.size();
    const int64_t textStride = canonical.stride();
    std::vector<char>& texts = scratch.orientedTexts;
    texts.resize(size * static_cast<std::size_t>(count));
    int alive[orientationCount];
    for (int k = 0; k < count; k++) {
        alive[k] = k;
    }
    int aliveCount = count;
    auto write_row = [&](int k, int32_t i) {
        const Candidate& candidate = candidates[k];
        const OrientedReading& reading = candidate.reading;
        char* to = texts.data() + static_cast<std::size_t>(k) * size + i * textStride;
        int64_t cell = reading.start + i * reading.rowStep;
        for (int32_t j = 0; j < reading.cols; j++, cell += reading.cellStep) {
            to[j] = cells[cell];
        }
        to[reading.cols] = '\n';
        if (candidate.playerPlace.row == i) {
            char& back = to[candidate.playerPlace.col];
            back = back == '.' ? '+' : '@';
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
    for (; row < canonical.rows; row++) {
        write_row(alive[0], row);
    }
    canonical.text.resize(size);
    std::memcpy(canonical.text.data(), texts.data() + static_cast<std::size_t>(alive[0]) * size,
                size);
}

Level* canonical_form(const Level* playable) {
    WrittenGrid form;
    write_rows(playable->cells, playable->rows, playable->cols, form);
    const int64_t player = first_player(form.text.data(), static_cast<int64_t>(form.size()));
    CanonicalScratch scratch;
    WrittenGrid canonical;
    write_canonical_form(form, player, scratch, canonical);
    return level_of(canonical);
}
