// output.cpp: printf-style text, for the output pane and for any other target.
#include "base/output.h"

#include <cstdarg>
#include <cstdio>

// The two bounded functions format into a fixed stack buffer, where vsnprintf cuts the result and
// keeps the last byte for the NUL; format_text measures first and then fills a string of that
// size.
void output_printf(Frontend* frontend, const char* format, ...) {
    char buffer[outputPrintfLimit + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    append_output(frontend, buffer);
}

std::string output_format(const char* format, ...) {
    char buffer[outputPrintfLimit + 1];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

std::string format_text(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // Measuring uses up a va_list, so it runs on a copy and leaves the original for the second
    // pass.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        // For "abc" the size passed is 4: the NUL lands on the string's own terminator.
        std::vsnprintf(&text[0], text.size() + 1, format, arguments);
    }
    va_end(arguments);
    return text;
}
