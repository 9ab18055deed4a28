// lurd_to_xsb.h: turns a move string into the piece of board its moves cover.
#pragma once

#include <cstdint>

// Touched cells of a conversion may span at most this many rows and columns.
constexpr int32_t maxLurdSpan = 498;

// Converts `moves[0..last]` by undoing the moves from the last to the first. Returns true and
// replaces currentPattern (with its counts) on success; returns false after writing the reason
// to the output pane when the string is impossible or covers too large an area, leaving the
// pattern as it was. Sets invalidLURD either way.
bool LURD2XSB(const char* moves, int32_t last);

// 1 when moves[0] is a letter and no letter of the other case follows up to `last`.
int is_single_case_lurd(const char* moves, int32_t last);

// Keeps the used region of the 500 x 500 board away from its border by moving it, with the
// bounds and the player position, when the player has come next to the border.
void shift_from_edge(char* board, int32_t size, int32_t* top, int32_t* left, int32_t* bottom,
                     int32_t* right, int32_t* playerRow, int32_t* playerCol);
