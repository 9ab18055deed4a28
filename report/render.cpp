// render.cpp: shows a level as text rows in the output pane and as tile pictures with a
// preformatted copy in the results file.
#include "report/render.h"

#include <cstring>

#include "base/output.h"
#include "report/report_text.h"
#include "report/tiles.h"

// Turns a level's cells, stored row after row in one array, into text for the output pane or HTML
// for the results page. The HTML forms go over the cells twice, once for the tile pictures and
// once for a preformatted copy. The marked form looks up each cell's mark with mark_of and turns
// it into a class with mark_class; the style in marked_page_head gives the classes their looks, so
// that head has to be on the page for the marks to show. The print functions build the whole
// string first and then write it at once.
std::string level_text(const Level* level) {
    // A line end, each row after a line end of its own, then two line ends; written in place,
    // as a search may show a hundred thousand levels.
    const std::size_t rows = static_cast<std::size_t>(level->rows);
    const std::size_t cols = static_cast<std::size_t>(level->cols);
    // A first line end, 2 + cols bytes for each row, and two line ends: 3 rows of 4 cells take 2 +
    // 3 * 6 + 4 = 24 bytes. The writes below have no bounds check, so a change to what they write
    // must change this sum too.
    std::string text(2 + rows * (2 + cols) + 4, ' ');
    char* to = &text[0];
    const auto line_end = [&to] {
        std::memcpy(to, "\r\n", 2);
        to += 2;
    };
    line_end();
    for (std::size_t r = 0; r < rows; r++) {
        line_end();
        std::memcpy(to, level->cells + r * cols, cols);
        to += cols;
    }
    line_end();
    line_end();
    return text;
}

void print_level_text(Frontend* frontend, const Level* level) {
    append_output(frontend, level_text(level).c_str());
}

std::string level_html(const Level* level) {
    std::string text = "<br>";
    for (int32_t r = 0; r < level->rows; r++) {
        for (int32_t c = 0; c < level->cols; c++) {
            const char* tile = tile_file(level->cells[r * level->cols + c]);
            // A cell without a tile file adds no picture here but still stands in the text copy
            // below.
            if (tile != nullptr) {
                text += "<img src=\"";
                text += tile;
                text += "\">";
            }
        }
        text += "<br>\n";
    }
    text += "\n\n<pre>\n\n";
    for (int32_t r = 0; r < level->rows; r++) {
        // The cells have no line ends or terminators between rows, so the length has to be given.
        text.append(level->cells + static_cast<std::size_t>(r) * level->cols,
                    static_cast<std::size_t>(level->cols));
        text += '\n';
    }
    text += "\n</pre><br>\n";
    return text;
}

void print_level_html(FILE* file, const Level* level) {
    if (file == nullptr) {
        return;
    }
    const std::string text = level_html(level);
    std::fwrite(text.data(), 1, text.size(), file);
}

namespace {

// The class of a marked cell, or null for a cell outside the window.
const char* mark_class(CellMark mark) {
    // These names are also written out in marked_page_head's style, for img and span alike; change
    // them together.
    switch (mark) {
        case cellMatched:
            return "mark-hit";
        case cellMismatched:
            return "mark-miss";
        case cellIgnored:
            return "mark-ignored";
        default:
            return nullptr;
    }
}

CellMark mark_of(const CellMarks& marks, int32_t r, int32_t c) {
    // The column test is needed besides the index test: with marks 5 columns wide, row 0 column 5
    // gives index 5, which is the first cell of row 1. A cell with no mark of its own counts as
    // outside and is shown plain.
    const std::size_t index = static_cast<std::size_t>(r) * marks.cols + c;
    return r < marks.rows && c < marks.cols && index < marks.marks.size() ? marks.marks[index]
                                                                          : cellOutside;
}

}  // namespace

std::string marked_page_head() {
    // The outlines are drawn inside each picture, so a marked level keeps its size; the three
    // marks differ in line style as well as in colour.
    return "<style>\n"
           "img.mark-hit { outline: 3px solid #00b33c; outline-offset: -3px; }\n"
           "img.mark-miss { outline: 4px dashed #ff00e6; outline-offset: -4px; }\n"
           "img.mark-ignored { outline: 2px dotted #1e5cff; outline-offset: -2px; "
           "opacity: 0.55; }\n"
           "span.mark-hit { background: #8fe0a2; }\n"
           "span.mark-miss { background: #ff9cf2; text-decoration: underline wavy #a0008f; }\n"
           "span.mark-ignored { background: #d4dcf2; color: #555555; }\n"
           "p.mark-legend img { vertical-align: middle; }\n"
           "</style>\n"
           "<p class=\"mark-legend\">Where the pattern lies in each level: "
           "<img class=\"mark-hit\" src=\"p_wall.png\"> <span class=\"mark-hit\">a cell that "
           "matched</span>, "
           "<img class=\"mark-miss\" src=\"p_wall.png\"> <span class=\"mark-miss\">a cell that "
           "did not match</span>, "
           "<img class=\"mark-ignored\" src=\"p_floor.png\"> <span class=\"mark-ignored\">a "
           "cell the pattern does not compare</span>. Rows and columns count from 1 at the top "
           "left.</p>\n\n";
}

std::string marked_level_html(const Level* level, const CellMarks& marks) {
    std::string text = "<br>";
    for (int32_t r = 0; r < level->rows; r++) {
        for (int32_t c = 0; c < level->cols; c++) {
            const char* tile = tile_file(level->cells[r * level->cols + c]);
            if (tile == nullptr) {
                continue;
            }
            const char* mark = mark_class(mark_of(marks, r, c));
            if (mark != nullptr) {
                text += format_text("<img class=\"%s\" src=\"%s\">", mark, tile);
            } else {
                text += format_text("<img src=\"%s\">", tile);
            }
        }
        text += "<br>\n";
    }
    text += "\n\n<pre>\n\n";
    for (int32_t r = 0; r < level->rows; r++) {
        for (int32_t c = 0; c < level->cols; c++) {
            // html_escape takes a terminated string, so the single cell is given a terminator.
            // Escaping keeps a cell that holds an angle bracket from being read as the start of a
            // tag.
            const char cell[2] = {level->cells[r * level->cols + c], '\0'};
            const std::string escaped = html_escape(cell);
            const char* mark = mark_class(mark_of(marks, r, c));
            if (mark != nullptr) {
                text += format_text("<span class=\"%s\">%s</span>", mark, escaped.c_str());
            } else {
                text += escaped;
            }
        }
        text += '\n';
    }
    text += "\n</pre><br>\n";
    return text;
}

void print_marked_level_html(FILE* file, const Level* level, const CellMarks& marks) {
    if (file == nullptr) {
        return;
    }
    const std::string text = marked_level_html(level, marks);
    std::fwrite(text.data(), 1, text.size(), file);
}
