// file_search.h: searches one collection file and reports its matches and invalid levels.
#pragma once

#include <cstdint>
#include <string>

#include "grid/level.h"
#include "search/platform.h"

// Searches the collection file at `path`, reporting into the output pane of `window` and into
// the results file.
void search_file(Window window, const char* path);

// Reports, matches and shows one level read from `path`; releases `level` in every case.
// Returns true when the file must be left because a stop was requested.
bool search_level(Window window, const char* path, Level* level, int code, int64_t firstLine,
                  int64_t lastLine, int64_t levelNumber, const char* endLine);

// Shows a line that follows a shown match when it holds a title or author marker (any line
// with Debug on).
void print_trailing_line(Window window, const char* text);

// Escapes & < > " for the results page.
std::string html_escape(const char* text);
