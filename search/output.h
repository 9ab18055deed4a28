// output.h: formatted text for the output pane.
#pragma once

#include "search/platform.h"

// The longest text one output_printf call shows; a longer result is cut there.
constexpr int outputPrintfLimit = 10259;

// Formats with the printf rules and appends the result (at most outputPrintfLimit characters)
// to the output pane of `window`.
void output_printf(Window window, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
