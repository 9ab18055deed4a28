// xsb_reader.h: reads the pattern text as an XSB pattern with wildcard letters.
#pragma once

#include <string>

#include "base/options.h"
#include "match/compiled_pattern.h"
#include "pattern/line_source.h"

enum XsbResult {
    xsbPatternReady = 0,
    xsbNoPattern = 1,
    xsbTooSmall = 2,
    xsbInvalidCharacter = 3,
    xsbTooLarge = 4,
};

// Reads the first block of pattern rows of `text` with the AddWall and Debug options. On
// xsbPatternReady `pattern` holds the new pattern grid, its counts and its eight orientations;
// otherwise it is left as it was. What the reader has to say for the output pane (the reason
// of an invalid character, the debug lines) is appended to `paneText`.
XsbResult read_xsb_pattern(const LineSource& text, const SearchOptions& options,
                           CompiledPattern& pattern, std::string& paneText);
