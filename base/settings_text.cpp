// settings_text.cpp: reads and writes the two lines of the settings file.
#include "base/settings_text.h"

#include <cstdint>
#include <vector>

#include "base/limits.h"

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads `format` (literal characters and %d only) from text[position..] with the scanf rules:
// a literal must stand as written; %d takes optional white space, a sign and digits. Stores
// each value read into `values` in order and stops at the first misfit.
void scan_values(const std::string& text, std::size_t position, const std::string& format,
                 const std::vector<int*>& values) {
    std::size_t next = 0;
    for (std::size_t f = 0; f < format.size(); f++) {
        if (format.compare(f, 2, "%d") != 0) {
            if (position >= text.size() || text[position] != format[f]) {
                return;
            }
            position++;
            continue;
        }
        f++;
        while (position < text.size() && is_space(text[position])) {
            position++;
        }
        const bool negative = position < text.size() && text[position] == '-';
        if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
            position++;
        }
        const std::size_t digits = position;
        // A number past 32 bits stops growing at 0xFFFFFFFF; the value stored is the low 32 bits
        // of the signed result.
        std::uint64_t magnitude = 0;
        while (position < text.size() && is_digit(text[position])) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[position] - '0');
            if (magnitude > 0xFFFFFFFFu) {
                magnitude = 0xFFFFFFFFu;
            }
            position++;
        }
        if (position == digits) {
            return;
        }
        std::uint32_t low = static_cast<std::uint32_t>(magnitude);
        if (negative) {
            low = 0u - low;
        }
        *values[next++] = static_cast<int>(static_cast<std::int32_t>(low));
    }
}

}  // namespace

void parse_settings_text(const std::string& text, SettingsRecord& record) {
    std::size_t end = text.find_first_of("\r\n");
    record.searchPath = text.substr(0, end).substr(0, searchPathLimit);
    if (end == std::string::npos) {
        return;
    }
    end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
    std::string format = "x=%d,y=%d,width=%d,height=%d";
    std::vector<int*> values = {&record.x, &record.y, &record.width, &record.height};
    for (const OptionSpec& option : optionTable) {
        format += std::string(",") + option.key + "=%d";
        values.push_back(&(record.options.*option.member));
    }
    scan_values(text, end, format, values);
}

std::string settings_file_text(const SettingsRecord& record) {
    std::string line = "\nx=" + std::to_string(record.x) + ",y=" + std::to_string(record.y) +
                       ",width=" + std::to_string(record.width) +
                       ",height=" + std::to_string(record.height);
    for (const OptionSpec& option : optionTable) {
        line += std::string(",") + option.key + "=" + std::to_string(record.options.*option.member);
    }
    return record.searchPath + line + "\n";
}
