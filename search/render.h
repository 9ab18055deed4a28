// render.h: shows a level in the output pane as text rows, and in the results file as tile
// pictures with a preformatted copy.
#pragma once

#include "grid/level.h"

// Appends the level's rows to the output pane of mainWindow.
void print_level_text(const Level* level);
// Writes the level to the results file; nothing when HTML is off or no results file is open.
void print_level_html(const Level* level);
