// xsb_reader.cpp: reads the pattern text as an XSB pattern with wildcard letters.
#include "pattern/xsb_reader.h"

#include <memory>

#include "grid/transform.h"
#include "grid/xsb_symbols.h"
#include "search/options.h"
#include "search/output.h"
#include "search/render.h"

namespace {

constexpr int canvasSize = 500;

bool is_pattern_row(const std::string& line) {
    return is_pattern_line(line.c_str()) && !is_blank_line(line.c_str());
}

// The stored form of an accepted pattern character, or 0 for a character a row may not hold.
char stored_form(char c) {
    switch (c) {
        case ' ':
        case '-':
        case '_':
            return ' ';
        case '#':
        case '$':
        case '.':
        case '*':
        case '@':
        case '+':
        case 'A':
        case 'B':
        case 'G':
        case 'O':
        case 'P':
        case 'W':
        case 'X':
            return c;
        default:
            return 0;
    }
}

struct CanvasDeleter {
    void operator()(char* canvas) const { free_2d_char_array(canvas); }
};

}  // namespace

int read_xsb_pattern(const LineSource& text) {
    searchOptions.patternFromLurd = 0;
    std::unique_ptr<char, CanvasDeleter> canvasOwner(
        allocate_2d_char_array(canvasSize, canvasSize));
    char* canvas = canvasOwner.get();
    fill_spaces(canvas, canvasSize, canvasSize, canvasSize);

    // i counts the lines read: line i - 1 is the one in hand.
    int i = first_line_where(text, is_pattern_row);
    if (i < 0) {
        return xsbNoPattern;
    }
    const std::string* line = &source_line(text, i++);

    int rows = 0;
    int cols = 0;
    while (is_pattern_row(*line)) {
        if (rows >= canvasSize || line->size() > static_cast<std::size_t>(canvasSize)) {
            return xsbTooLarge;
        }
        for (std::size_t k = 0; k < line->size(); k++) {
            const char c = (*line)[k];
            const char stored = stored_form(c);
            if (stored == 0) {
                output_printf(mainWindow,
                              "Error: invalid character \"%c\" in input file on line %d\n", c, i);
                output_printf(mainWindow, "\r\nindex=%d\r\nline=%s\r\n", static_cast<int>(k),
                              line->c_str());
                return xsbInvalidCharacter;
            }
            canvas[rows * canvasSize + static_cast<int>(k)] = stored;
        }
        if (static_cast<int>(line->size()) > cols) {
            cols = static_cast<int>(line->size());
        }
        rows++;
        line = &source_line(text, i);
        i++;
    }

    const int minimum = searchOptions.AddWall ? 1 : 3;
    if (rows < minimum || cols < minimum) {
        return xsbTooSmall;
    }

    free_level(currentPattern);
    currentPattern =
        allocate_and_copy_pattern(canvas, rows, cols, canvasSize, searchOptions.AddWall ? 1 : 0);

    if (searchOptions.Debug) {
        if (searchOptions.AddWall) {
            output_printf(mainWindow, "\r\nXSB pattern has row = %d, col = %d", rows, cols);
        } else {
            output_printf(mainWindow,
                          "\r\nXSB pattern (before removing outter wall) has row = %d, col = %d",
                          rows, cols);
            output_printf(mainWindow,
                          "\r\nXSB pattern (after removing outter wall) has row = %d, col = %d",
                          currentPattern->rows, currentPattern->cols);
        }
        print_level_text(currentPattern);
    }

    make_pattern_variants(currentPattern);
    return xsbPatternReady;
}
