// output.h: printf-style text, for the output pane and for any other target.
#pragma once

#include <string>

#include "base/frontend.h"

// The longest text one output_printf call shows; a longer result is cut there.
constexpr int outputPrintfLimit = 10259;

#if defined(__GNUC__)
#define BOXHOUND_PRINTF(formatIndex, firstArgument) \
    __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define BOXHOUND_PRINTF(formatIndex, firstArgument)
#endif

// Formats with the printf rules and appends the result (at most outputPrintfLimit characters)
// to the output pane of `frontend`.
void output_printf(Frontend* frontend, const char* format, ...) BOXHOUND_PRINTF(2, 3);

// The text output_printf shows for the same arguments: the result cut at outputPrintfLimit
// characters and at a NUL character it holds. For text gathered first and shown later.
std::string output_format(const char* format, ...) BOXHOUND_PRINTF(1, 2);

// Formats with the printf rules, whatever the length of the result.
std::string format_text(const char* format, ...) BOXHOUND_PRINTF(1, 2);
