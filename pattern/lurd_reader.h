// lurd_reader.h: reads the pattern text as a move string in plain, Chinese or arrow notation.
#pragma once

#include <cstddef>
#include <string>

#include "base/options.h"
#include "match/compiled_pattern.h"
#include "pattern/line_source.h"

// The move string of a pattern holds at most this many moves.
constexpr std::size_t maxLurdMoves = 249999;

enum LurdResult {
    lurdPatternReady = 0,
    lurdNotFound = 1,
    // The string was found but refused (too long, too large an area, or impossible); the reason
    // is in the reader's pane text. The previous pattern stays.
    lurdRefused = 2,
};

// Finds the move string (plain letters, else direction ideographs, else arrows), converts it,
// normalizes the result and, on lurdPatternReady, makes it `pattern`, with the move string.
// What the reader has to say for the output pane is appended to `paneText`; on lurdRefused,
// `problem` (when given) gets the reason in words that name the move and its place.
LurdResult read_lurd_pattern(const LineSource& text, const SearchOptions& options,
                             CompiledPattern& pattern, std::string& paneText,
                             std::string* problem = nullptr);

// The line classes of the three notations.
bool is_plain_lurd_line(const std::string& line);
bool is_chinese_lurd_line(const std::string& line);
bool is_arrow_lurd_line(const std::string& line);

// Appends to `moves` the moves of one line in whichever of the three notations it is written (a
// line of spaces and tabs adds none); false, adding nothing, when it is a line of none of them.
bool append_lurd_line(const std::string& line, std::string& moves);
