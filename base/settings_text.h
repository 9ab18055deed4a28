// settings_text.h: the text of the settings file, apart from the file itself: the search
// folder, the window's place and size and the ten options, in two lines.
#pragma once

#include <string>

#include "base/options.h"

// What the settings file keeps from one run of the window to the next.
struct SettingsRecord {
    std::string searchPath;
    // The outer rectangle of the main window, in screen pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SearchOptions options = default_search_options();
};

// Reads the text of a settings file into `record`. Line 1 (without its line end, at most
// searchPathLimit characters) is the search folder; line 2 is read with the scanf rules as far
// as it fits, and every value after the first misfit keeps what `record` held. Values are
// taken as read, whatever their range; a number past 32 bits counts as 0xFFFFFFFF (so
// 99999999999 reads as -1).
void parse_settings_text(const std::string& text, SettingsRecord& record);

// The text of a settings file for `record`: two lines ended by LF (a text-mode stream makes
// them CR LF).
std::string settings_file_text(const SettingsRecord& record);
