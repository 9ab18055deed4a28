// line_source.cpp: splits the pattern text into lines and brings UTF-8 direction characters
// to the GB2312 codes the move-string readers know.
#include "pattern/line_source.h"

#include <cstring>

#include "base/text_decoding.h"

namespace {

// Prepares pattern text for the readers. make_line_source drops a byte-order mark, rewrites the
// UTF-8 direction characters through this table and cuts the result into lines; the remaining
// functions only read those lines. Each UTF-8 form is three bytes long and each replacement two, a
// length that to_gb2312_directions relies on.
struct DirectionCode {
    const char* utf8;
    const char* gb2312;
};

// The four direction ideographs and the four arrows.
constexpr DirectionCode directionCodes[] = {
    {"\xE4\xB8\x8A", "\xC9\xCF"},  // up
    {"\xE4\xB8\x8B", "\xCF\xC2"},  // down
    {"\xE5\xB7\xA6", "\xD7\xF3"},  // left
    {"\xE5\x8F\xB3", "\xD3\xD2"},  // right
    {"\xE2\x86\x91", "\xA1\xFC"},  // upwards arrow
    {"\xE2\x86\x93", "\xA1\xFD"},  // downwards arrow
    {"\xE2\x86\x90", "\xA1\xFB"},  // leftwards arrow
    {"\xE2\x86\x92", "\xA1\xFA"},  // rightwards arrow
};

std::string to_gb2312_directions(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        bool replaced = false;
        // With fewer than three bytes left no code can match, so the tail is copied as it is.
        if (i + 3 <= text.size()) {
            for (const DirectionCode& code : directionCodes) {
                if (text.compare(i, 3, code.utf8) == 0) {
                    result += code.gb2312;
                    i += 3;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            // Bytes that begin no known code pass through one at a time, so other text stays
            // unchanged.
            result += text[i++];
        }
    }
    return result;
}

}  // namespace

LineSource make_line_source(const std::string& text) {
    const std::string converted = to_gb2312_directions(without_utf8_mark(text));
    LineSource source;
    std::string line;
    for (std::size_t i = 0; i < converted.size(); i++) {
        const char c = converted[i];
        if (c == '\r' || c == '\n') {
            source.lines.push_back(line);
            line.clear();
            // Skipping the LF makes CR LF a single end: "a\r\nb" gives two lines, while "a\n\rb"
            // gives three with an empty one between.
            if (c == '\r' && i + 1 < converted.size() && converted[i + 1] == '\n') {
                i++;
            }
        } else {
            line += c;
        }
    }
    // Runs even after a closing line end, so "a\n" gives "a" and an empty line, and a source has
    // at least one line.
    source.lines.push_back(line);
    return source;
}

int line_count(const LineSource& source) { return static_cast<int>(source.lines.size()); }

const std::string& source_line(const LineSource& source, int index) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    if (index < 0 || index >= line_count(source)) {
        return empty;
    }
    return source.lines[static_cast<std::size_t>(index)];
}

int first_line_where(const LineSource& source, bool (*test)(const std::string&)) {
    for (int i = 0; i < line_count(source); i++) {
        if (test(source_line(source, i))) {
            return i;
        }
    }
    return -1;
}
