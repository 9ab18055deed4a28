// output_pane.h: helpers for the window's edit boxes: the output pane and the pattern box.
#pragma once

#include <windows.h>

#include <string>

// Selects the whole text of an edit control and deletes it.
void clear_control(HWND control);
// The whole text of a window or control.
std::string window_text(HWND window);
