// frontend.h: what the core needs from the front end it runs under: where the output pane's
// text, the title, message boxes and the results page go, and how a run's worker is started.
// The command line implements it in cli/console_frontend.cpp, the window in
// shell/window_frontend.cpp, and the tests, benchmarks and tools with the recording front end
// in testing/.
#pragma once

#include <string>

#include "base/os.h"

// The front end that output, titles and message boxes go to: the window, or the command line's
// standard streams. Each front end defines it; the core only passes it on.
struct Frontend;

// The title of the main window while no search runs.
constexpr const char* idleTitle = "Boxhound";

// Appends `text` unchanged to the output pane of `frontend`.
void append_output(Frontend* frontend, const char* text);
// Shows `text` as the title of the front end's window (the command line shows it as its
// progress line).
void set_window_title(Frontend* frontend, const char* text);
// Shows a modal message box owned by `owner` (may be null) and waits until it is closed.
void show_message_box(Frontend* owner, const char* caption, const char* text);
// Shows the results page at `path` when a run has written it, as the front end does: with the
// system's default handler (the command line only when asked to).
void open_with_system_handler(const std::string& path);
// The identity of the file that the output of `frontend` is written to, when it is written to a
// file (a redirected standard output); false otherwise.
bool output_file_identity(Frontend* frontend, FileIdentity& identity);
// Starts a search run's worker, `body(argument)`, that nobody waits for. False when it could
// not be started.
bool start_worker(Frontend* frontend, void (*body)(void* argument), void* argument);

// Memory ran out: writes `line` to standard error, shows `boxText` in a message box captioned
// "Debug" and ends the process with status 1.
[[noreturn]] void fatal_out_of_memory(const char* line, const char* boxText);
