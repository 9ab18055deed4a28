// commands.h: what the buttons, checkboxes, the percentage list and dropped files do.
#pragma once

#include <windows.h>
// After windows.h, which it needs:
#include <shellapi.h>

// Handles the WM_COMMAND of a control of the main window `window`.
void handle_command(HWND window, WPARAM wParam, LPARAM lParam);
// Loads the first file dropped on `window` into the pattern box; releases `drop`.
void handle_dropped_files(HWND window, HDROP drop);
