// render.h: shows a level as text rows for the output pane, and as tile pictures with a
// preformatted copy for the results page.
#pragma once

#include <cstdio>
#include <string>

#include "base/platform.h"
#include "grid/level.h"

// The level's rows as the output pane shows them: an empty line, each row on a line of its own,
// and an empty line after them.
std::string level_text(const Level* level);
// Appends level_text to the output pane of `frontend`.
void print_level_text(Frontend* frontend, const Level* level);
// Writes the level to the results file `file`; nothing when `file` is null.
void print_level_html(FILE* file, const Level* level);
