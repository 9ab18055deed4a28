// xsb_reader.h: reads the pattern text as an XSB pattern with wildcard letters.
#pragma once

#include "pattern/line_source.h"

enum XsbResult {
    xsbPatternReady = 0,
    xsbNoPattern = 1,
    xsbTooSmall = 2,
    xsbInvalidCharacter = 3,
    xsbTooLarge = 4,
};

// Reads the first block of pattern rows of `text`. On xsbPatternReady, currentPattern, the
// pattern counts and patternVariants are new; otherwise they keep what they held. Always sets
// patternFromLurd to 0.
int read_xsb_pattern(const LineSource& text);
