// png_writer.h: writes RGB pictures as PNG files with no library.
#pragma once

#include <string>

// A PNG of `height` rows of `width` RGB pixels (three bytes each, top row first), compressed
// with stored deflate blocks: large, but needs no library.
std::string png(int width, int height, const std::string& rgbRows);
