// xsb_reader.cpp: reads the pattern text as an XSB pattern with wildcard letters.
#include "pattern/xsb_reader.h"

#include <memory>

#include "base/limits.h"
#include "base/output.h"
#include "grid/xsb_symbols.h"
#include "report/render.h"

namespace {

// Finds the first run of pattern rows in the text, copies it in stored form onto a square canvas
// of spaces, and cuts the used rows and columns out as the pattern grid. Size and character checks
// come before each write to the canvas, so a refusal returns early with nothing built. The grid
// and its variants are made in a local pattern that replaces the caller's as the last step.
constexpr int canvasSize = MAX_LEVEL_SIZE;

// Blank lines are excluded here so that an empty line ends the block instead of becoming a row of
// floor.
bool is_pattern_row(const std::string& line) {
    return is_pattern_line(line.c_str()) && !is_blank_line(line.c_str());
}

// The stored form of an accepted pattern character, or 0 for a character a row may not hold.
char stored_form(char c) {
    // Three ways of writing floor become one space, so later code has a single floor character to
    // test; wildcard letters count in upper case only.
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

// Lets unique_ptr release the canvas with the function that matches its allocator, on the early
// returns too.
struct CanvasDeleter {
    void operator()(char* canvas) const { free_2d_char_array(canvas); }
};

}  // namespace

XsbResult read_xsb_pattern(const LineSource& text, const SearchOptions& options,
                           CompiledPattern& pattern, std::string& paneText) {
    std::unique_ptr<char, CanvasDeleter> canvasOwner(
        allocate_2d_char_array(canvasSize, canvasSize));
    char* canvas = canvasOwner.get();
    // Rows shorter than the widest one are never padded below; these spaces are what fills their
    // right side.
    fill_spaces(canvas, canvasSize, canvasSize, canvasSize);

    // i counts the lines read: line i - 1 is the one in hand.
    int i = first_line_where(text, is_pattern_row);
    if (i < 0) {
        return xsbNoPattern;
    }
    // After the increment i is the line's number counted from 1, which is what the invalid
    // character message prints.
    const std::string* line = &source_line(text, i++);

    int rows = 0;
    int cols = 0;
    while (is_pattern_row(*line)) {
        // Tested before the row is copied, since row number canvasSize or a longer line would land
        // outside the canvas.
        if (rows >= canvasSize || line->size() > static_cast<std::size_t>(canvasSize)) {
            return xsbTooLarge;
        }
        for (std::size_t k = 0; k < line->size(); k++) {
            const char c = (*line)[k];
            const char stored = stored_form(c);
            if (stored == 0) {
                paneText += output_format(
                    "Error: invalid character \"%c\" in input file on line %d\n", c, i);
                paneText += output_format("\r\nindex=%d\r\nline=%s\r\n", static_cast<int>(k),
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

    // Without AddWall the outer ring of cells is taken off, so three rows and columns are the
    // least that leave a cell: 3 x 3 becomes 1 x 1.
    const int minimum = options.AddWall ? 1 : 3;
    if (rows < minimum || cols < minimum) {
        return xsbTooSmall;
    }

    CompiledPattern made;
    made.currentPattern =
        allocate_and_copy_pattern(made, canvas, rows, cols, canvasSize, options.AddWall ? 1 : 0);
    const Level* grid = made.currentPattern.get();

    if (options.Debug) {
        if (options.AddWall) {
            paneText += output_format("\r\nXSB pattern has row = %d, col = %d", rows, cols);
        } else {
            paneText += output_format(
                "\r\nXSB pattern (before removing outter wall) has row = %d, col = %d", rows, cols);
            paneText +=
                output_format("\r\nXSB pattern (after removing outter wall) has row = %d, col = %d",
                              grid->rows, grid->cols);
        }
        paneText += level_text(grid);
    }

    // The variants are derived from the grid, so they come after it and before the move into
    // `pattern`.
    make_pattern_variants(made);
    pattern = std::move(made);
    return xsbPatternReady;
}
