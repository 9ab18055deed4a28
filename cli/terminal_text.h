// terminal_text.h: text made safe to show on a terminal.
#pragma once

#include <string>

// `text` with every control character written as \xHH, so that a file name or a line read from
// a file cannot move the cursor, retitle or recolour the terminal: the C0 controls but tab and
// line feed (a carriage return only when no line feed follows it), DEL, the C1 controls in
// UTF-8 (U+0080 to U+009F) and the bytes 0x80 to 0x9F that are not part of a UTF-8 character
// (an 8-bit terminal reads them as C1 controls). Every other byte is kept.
std::string escape_for_terminal(const std::string& text);
