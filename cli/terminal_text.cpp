// terminal_text.cpp: writes the control characters of a text as \xHH for a terminal.
#include "cli/terminal_text.h"

#include <cstdio>

namespace {

// Five characters hold the backslash, the x, two hex digits and the closing NUL: byte 0x1B becomes
// \x1b.
void append_escaped(std::string& out, unsigned char byte) {
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02x", byte);
    out += code;
}

// The length of the well-formed UTF-8 character of two or more bytes at text[i], or 0.
std::size_t utf8_length(const std::string& text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const std::size_t length = byte >= 0xF0 && byte <= 0xF4   ? 4
                               : byte >= 0xE0 && byte <= 0xEF ? 3
                               : byte >= 0xC2 && byte <= 0xDF ? 2
                                                              : 0;
    // A character cut off by the end of the text counts as none, which also keeps the loop below
    // inside the text.
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; k++) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

}  // namespace

// Each pass takes one byte or one whole UTF-8 character, so that a byte from 0x80 to 0x9F inside a
// longer character is not mistaken for a control.
std::string escape_for_terminal(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            // "a\r\n" stays as it is, while "a\rb" becomes "a\x0db", since a lone carriage return
            // would let b overwrite a.
            const bool kept = byte == '\t' || byte == '\n' ||
                              (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
            if (kept) {
                out += text[i];
            } else {
                append_escaped(out, byte);
            }
            i++;
            continue;
        }
        if (byte < 0x80) {
            out += text[i++];
            continue;
        }
        const std::size_t length = utf8_length(text, i);
        if (length == 0) {
            // A stray 0x9B is written as \x9b, while a stray 0xE9 is kept. Moving on by one byte
            // lets a valid character right after it still be recognised.
            if (byte <= 0x9F) {
                append_escaped(out, byte);
            } else {
                out += text[i];
            }
            i++;
            continue;
        }
        // U+0080 to U+009F: C2 80 to C2 9F.
        const auto second = static_cast<unsigned char>(text[i + 1]);
        // C2 9B becomes \xc2\x9b, both bytes written out; C2 A0, just past the range, is kept.
        if (byte == 0xC2 && second <= 0x9F) {
            append_escaped(out, byte);
            append_escaped(out, second);
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out;
}
