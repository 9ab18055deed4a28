// browse_assets.h: the style and the drawing script shared by the pages of a browsable results
// page, written once into the pages' folder.
#pragma once

#include <string>

// The pages' style sheet.
const char* browse_style();
// The script that draws each level of a page from its text copy with the tile pictures, only
// when the level comes near the screen. A level is a <canvas class="lv"> sized for it, its columns
// in `data-c`, with
// `data-m` holding its marks when it has them (one digit a cell, row after row: 0 outside the
// compared window, 1 matched, 2 not matched, 3 not compared), followed by a <details> whose <pre>
// holds its rows. The body's `data-tiles` names the folder of the tile pictures.
std::string browse_script();
// How wide and high a cell is drawn, in pixels; and the widest or highest a level is drawn, so
// that a level of hundreds of rows or columns is drawn with smaller cells rather than on a canvas
// of hundreds of megabytes.
constexpr int browseCellPixels = 20;
constexpr int browseMostPixels = 2000;
