// settings.cpp: the settings file "boxhound.ini" beside the program: the search folder, the
// window's place and size, and the ten options, in two lines.
#include "shell/settings.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "base/frontend.h"
#include "base/options.h"
#include "base/settings_text.h"
#include "shell/frontend.h"

WindowGeometry windowGeometry;

namespace {

std::string settings_path() { return executable_folder() + "boxhound.ini"; }

// The settings as the window holds them.
SettingsRecord current_settings() {
    SettingsRecord record;
    record.searchPath = mainFrontend.searchPath;
    record.x = windowGeometry.x;
    record.y = windowGeometry.y;
    record.width = windowGeometry.width;
    record.height = windowGeometry.height;
    record.options = searchOptions;
    return record;
}

}  // namespace

void parse_settings(const std::string& text) {
    SettingsRecord record = current_settings();
    parse_settings_text(text, record);
    mainFrontend.searchPath = record.searchPath;
    windowGeometry = {record.x, record.y, record.width, record.height};
    searchOptions = record.options;
}

std::string settings_text() { return settings_file_text(current_settings()); }

bool read_settings() {
    FILE* file = std::fopen(settings_path().c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::string text;
    char buffer[4096];
    std::size_t count;
    // The two lines take a few hundred bytes; a file of any size is read no further than this.
    constexpr std::size_t settingsReadLimit = 1 << 20;
    while (text.size() < settingsReadLimit &&
           (count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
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
