// playable_form.h: the playable form of a level, the area its player reaches in one ring of
// wall, written as rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "grid/level.h"
#include "grid/reach.h"

// The kinds of cell of a playable form with its player lifted off: walls, floor, goals, boxes,
// boxes on goals; and the kind of a cell (any other character counts as a box on a goal).
constexpr int cellKinds = 5;
// The character of each kind (the last stands for any character of none of the others).
constexpr char kindCharacters[cellKinds] = {'#', ' ', '.', '$', '*'};
inline int kind_of(char c) {
    switch (c) {
        case '#':
            return 0;
        case ' ':
            return 1;
        case '.':
            return 2;
        case '$':
            return 3;
        default:
            return 4;
    }
}

// A grid written as rows, each ended with LF: cell (r, c) is text[r * (cols + 1) + c].
struct WrittenGrid {
    std::vector<char> text;
    int32_t rows = 0;
    int32_t cols = 0;

    int64_t stride() const { return cols + 1; }
    std::size_t size() const {
        return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols + 1);
    }
};

// Writes the rows x cols grid whose row r starts at cells + r * cols into `written`.
void write_rows(const char* cells, int32_t rows, int32_t cols, WrittenGrid& written);

// Returns a new Level of the cells of `written`; the caller releases it with free_level.
Level* level_of(const WrittenGrid& written);

// Where the playable form of a level lies: the index of the player's cell in the form's text,
// and the place in the level of the form's top-left cell (-1 where the ring of wall lies outside
// the level).
struct PlayablePlace {
    int64_t player = 0;
    GridCell origin = {0, 0};
};

// Writes the playable form of `level` into `form`: the player is the first "@" or "+" in
// row-major order; every cell he could reach if boxes were no obstacle (four neighbours, through
// floor, goals and boxes) keeps its character, every other cell becomes wall, and the grid is cut
// to the reached cells with exactly one ring of wall around them. False, with `form` unchanged,
// when the level holds no player. `level` is not changed; the fill works in `reach`.
bool write_playable_form(const Level* level, ReachScratch& reach, WrittenGrid& form,
                         PlayablePlace* place);

// Returns a new Level: the playable form of `level`, or nullptr when it holds no player.
// `level` is not changed; the caller releases the result with free_level. When `originRow` and
// `originCol` are given they receive the place in `level` of the result's top-left cell.
Level* playable_form(const Level* level, int32_t* originRow = nullptr,
                     int32_t* originCol = nullptr);
