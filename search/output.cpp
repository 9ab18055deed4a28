// output.cpp: formatted text for the output pane.
#include "search/output.h"

#include <cstdarg>
#include <cstdio>

void output_printf(Window window, const char* format, ...) {
    char buffer[outputPrintfLimit + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    append_output(window, buffer);
}
