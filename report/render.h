// render.h: shows a level as text rows for the output pane, and as tile pictures with a
// preformatted copy for the results page.
#pragma once

#include <cstdio>
#include <string>

#include "base/frontend.h"
#include "grid/cell_marks.h"
#include "grid/level.h"

// The level's rows as the output pane shows them: an empty line, each row on a line of its own,
// and an empty line after them.
std::string level_text(const Level* level);
// Appends level_text to the output pane of `frontend`.
void print_level_text(Frontend* frontend, const Level* level);
// The level as the results page shows it: tile pictures, then a preformatted copy.
std::string level_html(const Level* level);
// Writes level_html to the results file `file`; nothing when `file` is null.
void print_level_html(FILE* file, const Level* level);

// The head of a page whose levels are marked: the style of the marks and a legend that shows
// each of them, written once after the page's heading.
std::string marked_page_head();
// Writes the level to the results file `file` as print_level_html does, with each cell marked
// by `marks` (as many as the level has cells) on its tile picture and in the text copy; nothing
// when `file` is null.
void print_marked_level_html(FILE* file, const Level* level, const CellMarks& marks);
// The level as print_marked_level_html writes it.
std::string marked_level_html(const Level* level, const CellMarks& marks);
