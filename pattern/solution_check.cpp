// solution_check.cpp: replays a move string on a private copy of a level.
#include "pattern/solution_check.h"

#include <vector>

#include "grid/xsb_symbols.h"
#include "pattern/move_step.h"

// Plays the moves one by one on a vector copied from the level's cells, so an illegal move can
// give up halfway without harm to the level. Each step empties the player's cell, looks at the
// next one and, when that holds a box, at the one beyond. A null argument, a missing player, an
// unknown letter, a wall or a board edge in the way gives false. An empty string passes when no
// '$' is on the board.
bool is_lurd_solution(const Level* level, const char* moves) {
    if (level == nullptr || moves == nullptr) {
        return false;
    }
    const int32_t rows = level->rows;
    const int32_t cols = level->cols;
    std::vector<char> board(level->cells, level->cells + static_cast<std::size_t>(rows) * cols);
    int32_t player = -1;
    // The scan does not stop at a hit, so with several player cells the last one is the one that
    // moves.
    for (int32_t i = 0; i < rows * cols; i++) {
        if (is_player_cell(board[static_cast<std::size_t>(i)])) {
            player = i;
        }
    }
    if (player < 0) {
        return false;
    }
    int32_t row = player / cols;
    int32_t col = player % cols;

    for (const char* move = moves; *move != '\0'; move++) {
        int32_t rowStep;
        int32_t colStep;
        if (!move_step(*move, &rowStep, &colStep)) {
            return false;
        }
        auto inside = [&](int32_t r, int32_t c) {
            return r >= 0 && r < rows && c >= 0 && c < cols;
        };
        auto cell = [&](int32_t r, int32_t c) -> char& {
            return board[static_cast<std::size_t>(r) * cols + c];
        };

        char& here = cell(row, col);
        // A '+' is the player on a goal, so the goal must reappear when he leaves.
        here = here == '+' ? '.' : ' ';

        const int32_t nextRow = row + rowStep;
        const int32_t nextCol = col + colStep;
        if (!inside(nextRow, nextCol)) {
            return false;
        }
        char& next = cell(nextRow, nextCol);
        switch (next) {
            case ' ':
                next = '@';
                break;
            case '.':
                next = '+';
                break;
            case '$':
            case '*': {
                // The player takes the box's cell before the cell beyond is checked; a blocked
                // push returns at once, so the half-made move is never read.
                next = next == '$' ? '@' : '+';
                const int32_t beyondRow = nextRow + rowStep;
                const int32_t beyondCol = nextCol + colStep;
                if (!inside(beyondRow, beyondCol)) {
                    return false;
                }
                char& beyond = cell(beyondRow, beyondCol);
                if (beyond == ' ') {
                    beyond = '$';
                } else if (beyond == '.') {
                    beyond = '*';
                } else {
                    return false;
                }
                break;
            }
            default:
                return false;
        }
        row = nextRow;
        col = nextCol;
    }

    // Boxes on goals are '*' by now, so one remaining '$' is enough to fail; goals without a box
    // do not matter.
    for (char c : board) {
        if (c == '$') {
            return false;
        }
    }
    return true;
}
