// lurd_to_xsb.h: turns a move string into the piece of board its moves cover.
#pragma once

#include <cstdint>
#include <string>

#include "base/options.h"
#include "match/compiled_pattern.h"

// Touched cells of a conversion may span at most this many rows and columns.
constexpr int32_t maxLurdSpan = 498;

// Converts `moves[0..last]` by undoing the moves from the last to the first. Returns true and
// sets the pattern grid of `pattern` (with its counts) on success; returns false with the
// reason appended to `paneText` when the string is impossible or covers too large an area,
// leaving the grid as it was, and, when `problem` is given, the reason in words that name the
// move and its place in the string (for the command line). Sets invalidLURD either way; with
// Debug on, appends the conversion's diagnostics to `paneText`.
bool LURD2XSB(const char* moves, int32_t last, const SearchOptions& options,
              CompiledPattern& pattern, std::string& paneText, std::string* problem = nullptr);

// True when moves[0] is a letter and no letter of the other case follows up to `last`.
bool is_single_case_lurd(const char* moves, int32_t last);
