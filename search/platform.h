// platform.h: what the search needs from the system it runs on. The command line implements
// these in cli/platform_posix.cpp, the window in shell/platform_win32.cpp, and the tests with
// a recording stand-in.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The main window (or, without a window system, the text sink) that output and titles go to.
using Window = void*;

// The window that output, titles and message boxes of a search belong to. Set by the front end.
extern Window mainWindow;
// The owner of the out-of-memory message box: the window of the running search, else none.
extern Window messageBoxOwner;

struct FolderEntry {
    std::string name;
    bool isFolder;
};

// Lists the entries of `folder` in the file system's order. Only folders and plain files are
// listed: anything else (links, devices, pipes) is left out. False when it cannot be listed.
bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries);
// True when `path` names an existing folder.
bool is_folder(const std::string& path);
// The folder of the running executable, ending with the path separator.
std::string executable_folder();
// The character that joins folder and entry names.
char path_separator();
// The longest path, in characters, that the system accepts.
std::size_t max_path_length();

// Shows `text` as the title of `window` (the command line shows it as its progress line).
void set_window_title(Window window, const char* text);
// Shows the file at `path` with the system's default handler.
void open_with_system_handler(const std::string& path);
// Shows a modal message box owned by `owner` (may be null) and waits until it is closed.
void show_message_box(Window owner, const char* caption, const char* text);
// Starts `body` on a new thread that nobody waits for. False when no thread could be started.
bool start_worker(void (*body)());

// Appends `text` unchanged to the output pane of `window`.
void append_output(Window window, const char* text);
