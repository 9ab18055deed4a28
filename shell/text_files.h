// text_files.h: text transfers between edit boxes and files, and the Open and Save dialogs.
#pragma once

#include <windows.h>

// Loads the file at `path` into `control`, unchanged. 1 on success, 0 on failure.
int load_text_file_into(HWND control, const char* path);
// Saves the text of `control` to the file at `path`, unchanged. 1 on success, 0 on failure.
int save_control_text_to_file(HWND control, const char* path);
// Asks for a pattern file and loads it into the pattern box of `window`.
void open_pattern_dialog(HWND window);
// Asks for a file name and saves the output pane of `window` there.
void save_output_dialog(HWND window);
