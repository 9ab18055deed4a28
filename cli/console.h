// console.h: the command line's standard output (the output pane) and standard error (message
// boxes and the progress line that stands in for the window title).
#pragma once

#include <string>

// Set up the streams: full buffering of standard output, a closed pipe ends output quietly.
void console_start(bool openResults);
// Redraws the progress line from the title and the run's counts, when standard error is a
// terminal.
void console_show_progress();
// The path the run reads (the window title's), or empty.
std::string console_path_in_hand();
// The same for a run that tells its own progress: `counts` ("120 files, 5000 levels read"),
// then `what` (a stage, a path), cut to the terminal's width.
void console_show_progress_line(const std::string& counts, const std::string& what);
// Erases the progress line and flushes standard output.
void console_finish();
// Ends the pane's last line on a terminal, where the pane text left it open (a message of the
// move-string conversion has no line end), so that what follows starts a line of its own.
// Nothing in a file or a pipe, whose bytes stay the pane's.
void console_end_pane_line();
// True once standard output has been closed by its reader, or could not be written.
bool console_output_closed();
// The error (an errno value) of a write to standard output that failed other than by its reader
// going away (a closed pipe, which is said nowhere), or 0.
int console_output_error();
// Writes a line on standard error, above the progress line.
void console_error(const std::string& line);
// Writes a line on standard error when it is a terminal; nothing otherwise.
void console_note(const std::string& line);
// Writes `text` to standard output (the output pane). When the reader has gone away, writes
// nothing more and asks the run to stop.
void console_write(const char* text);
// Keeps the window title for the progress line; the idle title clears it.
void console_set_title(const char* text);
// True when the results page is to be opened at the end of a run (--open).
bool console_opens_results();

// From here on standard output carries the JSON report, and the pane text is kept off it:
// until the run begins it is held (for console_release_pane), then only its error lines are
// written, to standard error.
void console_use_json();
// The run has begun: the held pane text is dropped.
void console_run_begins();
// Writes the held pane text to standard error (the pattern was refused).
void console_release_pane();
// Writes `text` to standard output as it is (a line of the JSON report). When the reader has
// gone away, writes nothing more and asks the run to stop.
void console_write_report(const std::string& text);
