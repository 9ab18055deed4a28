// limits.h: the sizes every floor agrees on.
#pragma once

#include <cstddef>
#include <cstdint>

// The width and height of the working grids: a level row holds at most MAX_LEVEL_SIZE - 2
// characters and a level at most MAX_LEVEL_SIZE rows; a pattern and the board a move string is
// undone on are as large.
constexpr int MAX_LEVEL_SIZE = 500;

// The longest search path, in characters, that the window's boxes and its settings file hold.
constexpr int searchPathLimit = 259;

// The largest pattern text, in bytes, that a pattern file may hold. The largest pattern fits
// with room to spare: a move string of 249999 moves in three-byte UTF-8 arrows with its line
// ends, or 500 rows of 500 cells.
constexpr std::size_t maxPatternTextBytes = 1 << 20;

// The most patterns one library search takes, from all its files together: many more than a
// solver's tables hold, few enough that a folder of large files cannot take the memory.
constexpr std::size_t maxLibraryPatterns = 100000;

// The longest --where expression, in bytes, and the deepest nesting of its parentheses: far
// beyond what a person writes, and what a reader that recurses on parentheses takes safely.
constexpr std::size_t maxLevelQueryBytes = 10000;
constexpr int maxLevelQueryDepth = 100;
