// render.cpp: shows a level as text rows in the output pane and as tile pictures with a
// preformatted copy in the results file.
#include "report/render.h"

#include "report/tiles.h"

std::string level_text(const Level* level) {
    std::string text = "\r\n";
    for (int32_t r = 0; r < level->rows; r++) {
        text += "\r\n";
        text.append(level->cells + static_cast<std::size_t>(r) * level->cols,
                    static_cast<std::size_t>(level->cols));
    }
    text += "\r\n\r\n";
    return text;
}

void print_level_text(Frontend* frontend, const Level* level) {
    append_output(frontend, level_text(level).c_str());
}

void print_level_html(FILE* file, const Level* level) {
    if (file == nullptr) {
        return;
    }
    std::fputs("<br>", file);
    for (int32_t r = 0; r < level->rows; r++) {
        for (int32_t c = 0; c < level->cols; c++) {
            const char* tile = tile_file(level->cells[r * level->cols + c]);
            if (tile != nullptr) {
                std::fprintf(file, "<img src=\"%s\">", tile);
            }
        }
        std::fputs("<br>\n", file);
    }
    std::fputs("\n\n<pre>\n\n", file);
    for (int32_t r = 0; r < level->rows; r++) {
        std::fwrite(level->cells + static_cast<std::size_t>(r) * level->cols, 1,
                    static_cast<std::size_t>(level->cols), file);
        std::fputc('\n', file);
    }
    std::fputs("\n</pre><br>\n", file);
}
