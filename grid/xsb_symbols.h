// xsb_symbols.h: the three line classes by which the readers find levels and patterns.
#pragma once

// Each looks at the characters before the first NUL or LF of `text`.

// True when the text holds only spaces, tabs and vertical tabs (or nothing).
bool is_blank_line(const char* text);
// True when the text holds only level characters and at least one wall.
bool is_level_line(const char* text);
// True when the text holds at least one character and only level or pattern-letter characters.
bool is_pattern_line(const char* text);

// True for the characters a player may stand on, as the renderings and checks see them.
inline bool is_player_cell(char c) { return c == '@' || c == '+'; }
