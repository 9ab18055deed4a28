// playable_form.cpp: the playable form from the reach fill, its rows copied eight cells at a time
// when the level is at most a word wide.
#include "dupes/playable_form.h"

#include <cstring>

#include "dupes/cell_words.h"

namespace {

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

// Sets `written` to a rows x cols grid of wall, its rows ended with LF.
void fill_with_wall(WrittenGrid& written, int32_t rows, int32_t cols) {
    written.rows = rows;
    written.cols = cols;
    written.text.assign(written.size(), '#');
    for (int32_t r = 0; r < rows; r++) {
        written.text[static_cast<std::size_t>(r * written.stride() + cols)] = '\n';
    }
}

// The form of a level at most a word wide from its reach by rows: eight cells at a time, the
// reached ones as read, the others wall.
void copy_reach_by_rows(const Level* level, const RowReach& reach, WrittenGrid& form) {
    const ReachBox& box = reach.box;
    fill_with_wall(form, box.bottom - box.top + 3, box.right - box.left + 3);
    const uint64_t walls = 0x0101010101010101ULL * static_cast<unsigned char>('#');
    const int32_t width = box.right - box.left + 1;
    const char* end = level->cells + static_cast<std::size_t>(level->rows) * level->cols;
    for (int32_t r = box.top; r <= box.bottom; r++) {
        const char* from = level->cells + static_cast<std::size_t>(r) * level->cols + box.left;
        char* to = form.text.data() + (r - box.top + 1) * form.stride() + 1;
        const uint64_t reached = reach.reach[r] >> box.left;
        for (int32_t c = 0; c < width; c += 8) {
            const uint64_t mask = byteMasks.masks[(reached >> c) & 0xFF];
            const uint64_t word = (load_word(from + c, width - c, end) & mask) | (walls & ~mask);
            if (width - c >= 8) {
                std::memcpy(to + c, &word, 8);
            } else {
                std::memcpy(to + c, &word, static_cast<std::size_t>(width - c));
            }
        }
    }
}

// The same from a reach cell by cell.
void copy_reach_by_cells(const Level* level, const CellReach& reach, WrittenGrid& form) {
    const ReachBox& box = reach.box;
    fill_with_wall(form, box.bottom - box.top + 3, box.right - box.left + 3);
    for (int32_t r = box.top; r <= box.bottom; r++) {
        const std::size_t from = static_cast<std::size_t>(r) * level->cols;
        char* to = form.text.data() + (r - box.top + 1) * form.stride() + 1;
        for (int32_t c = box.left; c <= box.right; c++) {
            if (reach.marks[from + c] == reachedCell) {
                to[c - box.left] = level->cells[from + c];
            }
        }
    }
}

}  // namespace

void write_rows(const char* cells, int32_t rows, int32_t cols, WrittenGrid& written) {
    fill_with_wall(written, rows, cols);
    for (int32_t r = 0; r < rows; r++) {
        std::memcpy(written.text.data() + r * written.stride(),
                    cells + static_cast<std::size_t>(r) * cols, static_cast<std::size_t>(cols));
    }
}

Level* level_of(const WrittenGrid& written) {
    Level* level = allocate_level(written.rows, written.cols);
    for (int32_t r = 0; r < written.rows; r++) {
        std::memcpy(level->cells + static_cast<std::size_t>(r) * written.cols,
                    written.text.data() + r * written.stride(),
                    static_cast<std::size_t>(written.cols));
    }
    return level;
}

bool write_playable_form(const Level* level, ReachScratch& reach, WrittenGrid& form,
                         PlayablePlace* place) {
    GridCell player;
    if (!first_player_cell(level, &player)) {
        return false;
    }
    const GridCells grid = grid_cells(level);
    ReachBox box;
    if (level->cols <= rowFillWidth) {
        const RowReach byRows = fill_reach_by_rows(grid, player, FillRule::ignoringBoxes, reach);
        copy_reach_by_rows(level, byRows, form);
        box = byRows.box;
    } else {
        const CellReach byCells = fill_reach_by_cells(grid, player, FillRule::ignoringBoxes, reach);
        copy_reach_by_cells(level, byCells, form);
        box = byCells.box;
    }
    place->origin = {box.top - 1, box.left - 1};
    place->player =
        (player.row - place->origin.row) * form.stride() + player.col - place->origin.col;
    return true;
}

Level* playable_form(const Level* level, int32_t* originRow, int32_t* originCol) {
    ReachScratch reach;
    WrittenGrid form;
    PlayablePlace place;
    if (!write_playable_form(level, reach, form, &place)) {
        return nullptr;
    }
    if (originRow != nullptr && originCol != nullptr) {
        *originRow = place.origin.row;
        *originCol = place.origin.col;
    }
    return level_of(form);
}
