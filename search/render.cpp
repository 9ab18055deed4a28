// render.cpp: shows a level as text rows in the output pane and as tile pictures with a
// preformatted copy in the results file.
#include "search/render.h"

#include <cstdio>
#include <string>

#include "search/options.h"
#include "search/platform.h"

namespace {

// Returns an empty string, not null, for a character outside the seven listed, because
// print_level_html passes the result straight to fputs.
const char* tile_image(char cell) {
    switch (cell) {
        case ' ':
            return "<img src=\"p_floor.png\">";
        case '.':
            return "<img src=\"p_goal.png\">";
        case '$':
            return "<img src=\"p_box.png\">";
        case '*':
            return "<img src=\"p_box_on_goal.png\">";
        case '#':
            return "<img src=\"p_wall.png\">";
        case '@':
            return "<img src=\"p_player.png\">";
        case '+':
            return "<img src=\"p_player_on_goal.png\">";
        default:
            return "";
    }
}

}  // namespace

void print_level_text(const Level* level) {
    append_output(mainWindow, "\r\n");
    std::string row;
    // The line break goes before each row, so the last row is still open when the loop ends.
    for (int32_t r = 0; r < level->rows; r++) {
        append_output(mainWindow, "\r\n");
        // Cells lie row after row with no terminator between them, while append_output takes no
        // length, so each row is copied out first. With 5 columns, row 2 starts at offset 10.
        row.assign(level->cells + static_cast<std::size_t>(r) * level->cols,
                   static_cast<std::size_t>(level->cols));
        append_output(mainWindow, row.c_str());
    }
    // The first pair ends the last row; the second leaves a blank line below the level.
    append_output(mainWindow, "\r\n\r\n");
}

void print_level_html(const Level* level) {
    FILE* file = searchOptions.resultsFile;
    if (!searchOptions.HTML || file == nullptr) {
        return;
    }
    std::fputs("<br>", file);
    for (int32_t r = 0; r < level->rows; r++) {
        for (int32_t c = 0; c < level->cols; c++) {
            // With 5 columns, row 2, column 3 is cell 13.
            std::fputs(tile_image(level->cells[r * level->cols + c]), file);
        }
        std::fputs("<br>\n", file);
    }
    std::fputs("\n\n<pre>\n\n", file);
    for (int32_t r = 0; r < level->rows; r++) {
        // The explicit length lets the row be written straight from the cells, without a
        // terminated copy.
        std::fwrite(level->cells + static_cast<std::size_t>(r) * level->cols, 1,
                    static_cast<std::size_t>(level->cols), file);
        std::fputc('\n', file);
    }
    std::fputs("\n</pre><br>\n", file);
}
