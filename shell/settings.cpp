// settings.cpp: the settings file "boxhound.ini" beside the program: the search folder, the
// window's place and size, and the ten options, in two lines.
#include "shell/settings.h"

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/options.h"
#include "base/platform.h"
#include "search/run_state.h"

WindowGeometry windowGeometry;

namespace {

std::string settings_path() { return executable_folder() + "boxhound.ini"; }

// Reads a text with the scanf rules: literal characters must stand as written, %d takes
// optional white space, a sign and digits. Stops at the first character that does not fit.
class ScanfReader {
public:
    explicit ScanfReader(const std::string& text) : text_(text) {}

    // Reads `format` (literals and %d only) into `values`; returns false at the first misfit,
    // leaving the position at the character that did not fit.
    bool read(const char* format, int* const* values) {
        int next = 0;
        for (const char* f = format; *f != '\0'; f++) {
            if (f[0] == '%' && f[1] == 'd') {
                f++;
                std::size_t p = position_;
                while (p < text_.size() && std::isspace(static_cast<unsigned char>(text_[p]))) {
                    p++;
                }
                position_ = p;
                const std::size_t start = p;
                if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) {
                    p++;
                }
                const std::size_t digits = p;
                long long value = 0;
                while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) {
                    value = value * 10 + (text_[p] - '0');
                    if (value > 0xFFFFFFFFLL) {
                        value = 0xFFFFFFFFLL;
                    }
                    p++;
                }
                if (p == digits) {
                    return false;
                }
                if (text_[start] == '-') {
                    value = -value;
                }
                *values[next++] = static_cast<int>(value);
                position_ = p;
            } else {
                if (position_ >= text_.size() || text_[position_] != *f) {
                    return false;
                }
                position_++;
            }
        }
        return true;
    }
    std::size_t position_ = 0;

private:
    const std::string& text_;
};

}  // namespace

void parse_settings(const std::string& text) {
    // Line 1 is the search folder, without its line end, at most searchPathLimit characters.
    std::size_t end = text.find_first_of("\r\n");
    std::string folder = text.substr(0, end);
    runState.searchPath = folder.substr(0, searchPathLimit);
    std::string rest;
    if (end != std::string::npos) {
        end += (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
        rest = text.substr(end);
    }
    // Line 2: the window's place and size, then every option as KEY=N, read as far as it fits.
    WindowGeometry& g = windowGeometry;
    std::string format = "x=%d,y=%d,width=%d,height=%d";
    std::vector<int*> values = {&g.x, &g.y, &g.width, &g.height};
    for (const OptionSpec& option : optionTable) {
        format += std::string(",") + option.key + "=%d";
        values.push_back(&(searchOptions.*option.member));
    }
    ScanfReader(rest).read(format.c_str(), values.data());
}

std::string settings_text() {
    const WindowGeometry& g = windowGeometry;
    std::string line = "\nx=" + std::to_string(g.x) + ",y=" + std::to_string(g.y) +
                       ",width=" + std::to_string(g.width) + ",height=" + std::to_string(g.height);
    for (const OptionSpec& option : optionTable) {
        line += std::string(",") + option.key + "=" + std::to_string(searchOptions.*option.member);
    }
    return runState.searchPath + line + "\n";
}

bool read_settings() {
    FILE* file = std::fopen(settings_path().c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::string text;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    std::fclose(file);
    parse_settings(text);
    return true;
}

void write_settings() {
    // Written beside the file, then put in its place, so that the file is never left half
    // written.
    const std::string path = settings_path();
    const std::string temporary = path + ".new";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr) {
        return;
    }
    const std::string text = settings_text();
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed ||
        !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary.c_str());
    }
}
