// settings.h: the settings file "boxhound.ini" beside the program, and the window's place and
// size that it keeps.
#pragma once

#include <string>

// The outer rectangle of the main window, in screen pixels.
struct WindowGeometry {
    int x = 10;
    int y = 10;
    int width = 600;
    int height = 650;
};
extern WindowGeometry windowGeometry;

// Reads the settings file into searchOptions and windowGeometry; false when the file could not
// be opened.
bool read_settings();
// Writes searchOptions and windowGeometry to the settings file.
void write_settings();
// Reads the settings from the text of a settings file; used by read_settings.
void parse_settings(const std::string& text);
// The text write_settings writes (lines ended by LF; the text-mode stream makes them CR LF).
std::string settings_text();
