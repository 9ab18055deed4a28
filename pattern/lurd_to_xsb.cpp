// lurd_to_xsb.cpp: turns a move string into the piece of board its moves cover, by putting the
// player at the end and undoing the moves from the last to the first.
#include "pattern/lurd_to_xsb.h"

#include <vector>

#include "base/limits.h"
#include "base/output.h"
#include "pattern/move_step.h"

namespace {

constexpr int32_t boardSize = MAX_LEVEL_SIZE;
constexpr int32_t startCell = boardSize / 2;

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
char to_lower(char c) { return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Moves the rows top - 1 .. bottom + 1 (columns left - 1 .. right + 1) by `rows` rows and
// `cols` columns, copying from the far end so that the overlap is read before it is written,
// and leaving walls behind.
void move_region(char* board, int32_t size, int32_t top, int32_t left, int32_t bottom,
                 int32_t right, int32_t rows, int32_t cols) {
    const int32_t firstRow = top - 1;
    const int32_t lastRow = bottom + 1;
    const int32_t firstCol = left - 1;
    const int32_t lastCol = right + 1;
    const bool rowsBackwards = rows > 0;
    const bool colsBackwards = cols > 0;
    for (int32_t i = 0; i <= lastRow - firstRow; i++) {
        const int32_t r = rowsBackwards ? lastRow - i : firstRow + i;
        for (int32_t j = 0; j <= lastCol - firstCol; j++) {
            const int32_t c = colsBackwards ? lastCol - j : firstCol + j;
            board[(r + rows) * size + c + cols] = board[r * size + c];
            board[r * size + c] = '#';
        }
    }
}

// How far to move the used region away from a border: ten cells, or what room there is.
int32_t shift_for_room(int32_t room) { return room >= 10 ? 10 : (room > 0 ? room : 0); }

// Keeps the used region of the board away from its border by moving it, with the bounds and
// the player position, when the player has come next to the border.
void shift_from_edge(char* board, int32_t size, int32_t* top, int32_t* left, int32_t* bottom,
                     int32_t* right, int32_t* playerRow, int32_t* playerCol) {
    if (*top - 1 <= 0 && *playerRow == 1) {
        const int32_t s = shift_for_room(size - 2 - *bottom);
        if (s > 0) {
            move_region(board, size, *top, *left, *bottom, *right, s, 0);
            *top += s;
            *bottom += s;
            *playerRow += s;
        }
    }
    if (*left - 1 <= 0 && *playerCol == 1) {
        const int32_t s = shift_for_room(size - 2 - *right);
        if (s > 0) {
            move_region(board, size, *top, *left, *bottom, *right, 0, s);
            *left += s;
            *right += s;
            *playerCol += s;
        }
    }
    if (*bottom + 1 >= size - 1 && *playerRow == size - 2) {
        const int32_t s = shift_for_room(*top - 1);
        if (s > 0) {
            move_region(board, size, *top, *left, *bottom, *right, -s, 0);
            *top -= s;
            *bottom -= s;
            *playerRow -= s;
        }
    }
    if (*right + 1 >= size - 1 && *playerCol == size - 2) {
        const int32_t s = shift_for_room(*left - 1);
        if (s > 0) {
            move_region(board, size, *top, *left, *bottom, *right, 0, -s);
            *left -= s;
            *right -= s;
            *playerCol -= s;
        }
    }
}

}  // namespace

bool is_single_case_lurd(const char* moves, int32_t last) {
    if (last < 0) {
        return false;
    }
    const char first = moves[0];
    if (!is_upper(first) && !is_lower(first)) {
        return false;
    }
    for (int32_t k = 1; k <= last; k++) {
        if (is_upper(first) ? is_lower(moves[k]) : is_upper(moves[k])) {
            return false;
        }
    }
    return true;
}

namespace {

// Why move `index` of the string (played backwards from the last) cannot be undone.
std::string impossible_move(int32_t index, char letter, const char* why) {
    return format_text("move %d ('%c') cannot be played: %s", index + 1, letter, why);
}

}  // namespace

bool LURD2XSB(const char* moves, int32_t last, const SearchOptions& options,
              CompiledPattern& pattern, std::string& paneText, std::string* problem) {
    // Why the string was refused, in words for the command line, naming the move.
    const auto refuse = [problem](const std::string& why) {
        if (problem != nullptr) {
            *problem = why;
        }
        return false;
    };
    pattern.invalidLURD = false;
    std::vector<char> boardCells(static_cast<std::size_t>(boardSize) * boardSize, '#');
    char* board = boardCells.data();
    int32_t playerRow = startCell;
    int32_t playerCol = startCell;
    board[playerRow * boardSize + playerCol] = '@';
    int32_t top = startCell;
    int32_t left = startCell;
    int32_t bottom = startCell;
    int32_t right = startCell;

    if (is_single_case_lurd(moves, last)) {
        paneText += "LURD input is either all upper or all lower cases.\r\n";
        pattern.invalidLURD = true;
    }
    if (options.Debug) {
        paneText += output_format("\r\ninvalidLURD=%d\r\nlast = %d\r\nlurdString=\"%s\"\r\n",
                                  pattern.invalidLURD ? 1 : 0, last, moves);
    }

    for (int32_t index = last; index >= 0; index--) {
        char letter = moves[index];
        if (pattern.invalidLURD) {
            letter = to_lower(letter);
        }
        int32_t rowStep;
        int32_t colStep;
        if (!move_step(letter, &rowStep, &colStep)) {
            paneText += output_format("\r\nInvalid character found in input: index = %d, \"%c\"",
                                      index, letter);
            return refuse(format_text("character %d ('%c') is no move", index + 1, letter));
        }
        const bool push = is_upper(letter);
        const int32_t backRow = playerRow - rowStep;
        const int32_t backCol = playerCol - colStep;
        const int32_t boxRow = playerRow + rowStep;
        const int32_t boxCol = playerCol + colStep;

        top = backRow < top ? backRow : top;
        bottom = backRow > bottom ? backRow : bottom;
        left = backCol < left ? backCol : left;
        right = backCol > right ? backCol : right;
        if (push) {
            top = boxRow < top ? boxRow : top;
            bottom = boxRow > bottom ? boxRow : bottom;
            left = boxCol < left ? boxCol : left;
            right = boxCol > right ? boxCol : right;
        }
        if (bottom - top + 1 > maxLurdSpan || right - left + 1 > maxLurdSpan || top < 1 ||
            left < 1 || bottom > boardSize - 2 || right > boardSize - 2) {
            paneText += "LURD string covers too large an area.\r\n";
            return refuse(format_text("the moves cover more than %d rows or columns", maxLurdSpan));
        }

        // Undoing a move puts the player back where he came from. The numbered texts say which
        // cell could not have been where the move leaves it: 1 the pushed box's cell, 2 the
        // player's cell, 3 the cell he came from ("a" for a plain move).
        char& back = board[backRow * boardSize + backCol];
        char& player = board[playerRow * boardSize + playerCol];
        if (pattern.invalidLURD) {
            back = '@';
            player = ' ';
        } else if (push) {
            char& box = board[boxRow * boardSize + boxCol];
            if (back == '#' || back == ' ') {
                back = '@';
            } else if (back == '.') {
                back = '+';
            } else {
                paneText += output_format("3: invalid character sequence!  %c at the map", back);
                return refuse(impossible_move(
                    index, moves[index],
                    "the player would come from a cell that the moves after it need for a box"));
            }
            if (player == '@') {
                player = '$';
            } else if (player == '+') {
                player = '*';
            } else {
                paneText += output_format("2: invalid character sequence!  %c at the map", player);
                return refuse(impossible_move(
                    index, moves[index],
                    "the player would stand where the moves after it put something else"));
            }
            if (box == '#' || box == '*') {
                box = '.';
            } else if (box == '$') {
                box = ' ';
            } else {
                paneText += output_format("1: invalid character sequence!  %c at the map", box);
                return refuse(impossible_move(
                    index, moves[index],
                    "it would push a box from a cell that the moves after it leave without one"));
            }
        } else {
            if (back == '#' || back == ' ') {
                back = '@';
            } else if (back == '.') {
                back = '+';
            } else {
                paneText += output_format("3a: invalid character sequence!  %c at the map", back);
                return refuse(impossible_move(
                    index, moves[index],
                    "the player would come from a cell that the moves after it need for a box"));
            }
            if (player == '@') {
                player = ' ';
            } else if (player == '+') {
                player = '.';
            } else {
                paneText += output_format("2a: invalid character sequence!  %c at the map", player);
                return refuse(impossible_move(
                    index, moves[index],
                    "the player would stand where the moves after it put something else"));
            }
        }
        playerRow = backRow;
        playerCol = backCol;
        shift_from_edge(board, boardSize, &top, &left, &bottom, &right, &playerRow, &playerCol);
    }

    top--;
    left--;
    bottom++;
    right++;
    pattern.currentPattern = allocate_and_copy_pattern(
        pattern, board + top * boardSize + left, bottom - top + 1, right - left + 1, boardSize, 1);
    return true;
}
