// shell.h: the parts of the Win32 window that call one another: window, layout, commands,
// settings, output pane and text files.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

// The program's instance, set by WinMain.
extern HINSTANCE programInstance;

// The window as the search's front end: output, titles and message boxes go to it.
struct Frontend {
    HWND window = nullptr;
};
extern Frontend mainFrontend;

// The outer rectangle of the main window, in screen pixels.
struct WindowGeometry {
    int x = 10;
    int y = 10;
    int width = 600;
    int height = 650;
};
extern WindowGeometry windowGeometry;

// The pattern file named on the command line, loaded into the pattern box at start.
extern std::string startupPatternFile;

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Computes the layout values from the window's width and height.
void layout_controls();
// Writes `value` in decimal into `buffer`, which holds `length` characters and a terminator.
void format_int(int value, char* buffer, int length);

// The option of SearchOptions behind the checkbox `id`, or null for other ids.
int32_t* checkbox_option(int id);

// The commands of the buttons, checkboxes and the percentage list, and dropped files.
void handle_command(HWND window, WPARAM wParam, LPARAM lParam);
void handle_dropped_files(HWND window, HDROP drop);

// The settings file "boxhound.ini" beside the program. read_settings returns false when the
// file could not be opened.
bool read_settings();
void write_settings();
// Reads the settings from the text of a settings file; used by read_settings.
void parse_settings(const std::string& text);
// The text write_settings writes (lines ended by LF; the text-mode stream makes them CR LF).
std::string settings_text();

// Selects the whole text of an edit control and deletes it.
void clear_control(HWND control);

// Text transfers between edit controls and files. 1 on success, 0 on failure.
int load_text_file_into(HWND control, const char* path);
int save_control_text_to_file(HWND control, const char* path);
void open_pattern_dialog(HWND window);
void save_output_dialog(HWND window);

// The whole text of a window or control.
std::string window_text(HWND window);
