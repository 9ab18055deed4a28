// xsb_symbols.cpp: the line classes of XSB text.
#include "grid/xsb_symbols.h"

#include <array>

namespace {

// Each class is a bit of its own, so one table byte can hold several: a space has 1 + 2 + 4 = 7,
// '#' has 6, 'A' has 4.
enum CharClass : unsigned char {
    whitespace = 1,   // space, tab, vertical tab
    levelChar = 2,    // may stand in a level line
    patternChar = 4,  // may stand in a pattern line
};

constexpr std::array<unsigned char, 256> make_classes() {
    // Characters not listed below, '\r' among them, stay 0 and fail all three line tests.
    std::array<unsigned char, 256> classes{};
    for (unsigned char c : {' ', '\t', '\v'}) {
        classes[c] |= whitespace;
    }
    for (unsigned char c : {'#', '*', '$', '@', '+', '-', '_', ' ', '.', '\t', '\v'}) {
        classes[c] |= levelChar | patternChar;
    }
    for (unsigned char c : {'A', 'P', 'B', 'G', 'O', 'W', 'X'}) {
        classes[c] |= patternChar;
    }
    return classes;
}

constexpr std::array<unsigned char, 256> charClasses = make_classes();

bool at_end(char c) { return c == '\0' || c == '\n'; }

// Where char is signed, a byte from 0x80 up would index before the table without the cast.
unsigned char class_of(char c) { return charClasses[static_cast<unsigned char>(c)]; }

}  // namespace

bool is_blank_line(const char* text) {
    for (; !at_end(*text); text++) {
        if ((class_of(*text) & whitespace) == 0) {
            return false;
        }
    }
    return true;
}

// Spaces and tabs are level characters too, so without the wall a blank line would pass.
bool is_level_line(const char* text) {
    bool wall = false;
    for (; !at_end(*text); text++) {
        if ((class_of(*text) & levelChar) == 0) {
            return false;
        }
        wall = wall || *text == '#';
    }
    return wall;
}

// One character is enough, even a space: such a line is both blank and a pattern line, while an
// empty one is only blank.
bool is_pattern_line(const char* text) {
    int count = 0;
    for (; !at_end(*text); text++) {
        if ((class_of(*text) & patternChar) == 0) {
            return false;
        }
        count++;
    }
    return count >= 1;
}
