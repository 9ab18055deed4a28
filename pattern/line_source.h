// line_source.h: the pattern text as the pattern readers see it, a list of lines.
#pragma once

#include <string>
#include <vector>

// Lines end at CR LF, LF or a lone CR; terminators are not part of a line. An empty text is
// one empty line.
struct LineSource {
    std::vector<std::string> lines;
};

// Splits `text` into lines after dropping the UTF-8 byte-order mark it may start with and turning
// the UTF-8 forms of the eight direction characters (ideographs and arrows) into their GB2312 byte
// pairs.
LineSource make_line_source(const std::string& text);

int line_count(const LineSource& source);
// Line `index`; an empty line at or past the end.
const std::string& source_line(const LineSource& source, int index);
// The index of the first line for which `test` holds, or -1 when none does.
int first_line_where(const LineSource& source, bool (*test)(const std::string&));
