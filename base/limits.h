// limits.h: the sizes every floor agrees on.
#pragma once

#include <cstdint>

// The width and height of the working grids: a level row holds at most MAX_LEVEL_SIZE - 2
// characters and a level at most MAX_LEVEL_SIZE rows; a pattern and the board a move string is
// undone on are as large.
constexpr int MAX_LEVEL_SIZE = 500;

// The longest search path, in characters, that the window's boxes and its settings file hold.
constexpr int searchPathLimit = 259;
