// console.cpp: the command line's standard output (the output pane) and standard error
// (message boxes and the progress line that stands in for the window title).
#include "cli/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "base/frontend.h"
#include "cli/terminal_text.h"
#include "search/run_control.h"

namespace {

std::mutex consoleMutex;
std::string currentTitle;
bool progressShown = false;
bool stderrIsTerminal = false;
bool stdoutIsTerminal = false;
bool outputClosed = false;
// The error of a write to standard output that failed other than by its reader going away.
int outputError = 0;
// The last byte written to standard output, or LF before any.
char lastOutputByte = '\n';
bool openResultsFile = false;
// With --json: standard output is the report's; the pane text before the run is held here.
bool jsonReport = false;
bool runBegun = false;
std::string heldPane;

// A write to standard output failed with `error`: nothing more is written, and the run stops,
// without the stop line nobody can read. A reader that went away (a closed pipe) is no error; any
// other failure (a full disk, a device that takes nothing) is kept for the end of the run.
void output_failed_locked(int error) {
    outputClosed = true;
    if (error != EPIPE && outputError == 0) {
        outputError = error != 0 ? error : EIO;
    }
    stop_search_for_closed_output();
}

// Erases the progress line; the console mutex is held.
void erase_progress_locked() {
    if (progressShown) {
        std::fputs("\r\033[K", stderr);
        progressShown = false;
    }
}

void write_error_locked(const std::string& text) {
    erase_progress_locked();
    // Names and lines from files reach a terminal with their control characters escaped, and a
    // file or a pipe byte for byte.
    const std::string line = stderrIsTerminal ? escape_for_terminal(text) : text;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Writes to standard output; the console mutex is held.
void write_stdout_locked(const char* text, std::size_t length) {
    if (outputClosed) {
        return;
    }
    // Names and lines from files reach a terminal with their control characters escaped, and a
    // file or a pipe byte for byte.
    std::string escaped;
    if (stdoutIsTerminal) {
        escaped = escape_for_terminal(std::string(text, length));
        text = escaped.c_str();
        length = escaped.size();
    }
    if (length > 0) {
        lastOutputByte = text[length - 1];
    }
    if (std::fwrite(text, 1, length, stdout) != length || std::ferror(stdout)) {
        output_failed_locked(errno);
    }
}

// Writes each line of pane text `text` that is not empty to standard error; the console mutex
// is held.
void write_pane_lines_to_error_locked(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            write_error_locked(text.substr(start, end - start));
        }
        start = end + 1;
    }
}

// True when a pane text reports an error ("Error..." after its leading line ends).
bool is_error_text(const char* text) {
    while (*text == '\r' || *text == '\n') {
        text++;
    }
    return std::strncmp(text, "Error", 5) == 0;
}

}  // namespace

void console_start(bool openResults) {
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    stderrIsTerminal = isatty(STDERR_FILENO) != 0;
    stdoutIsTerminal = isatty(STDOUT_FILENO) != 0;
    openResultsFile = openResults;
}

std::string console_path_in_hand() {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(consoleMutex);
        path = currentTitle;
    }
    const std::string prefix = std::string(idleTitle) + " - ";
    if (path.compare(0, prefix.size(), prefix) == 0) {
        path = path.substr(prefix.size());
    }
    return path;
}

void console_show_progress() {
    const std::string path = console_path_in_hand();
    if (path.empty()) {
        return;
    }
    char counts[160];
    std::snprintf(counts, sizeof counts, "%lld files, %lld levels, %lld matches: ",
                  static_cast<long long>(runControl.progress.filesSearched.load()),
                  static_cast<long long>(runControl.progress.levelsSearched.load()),
                  static_cast<long long>(runControl.progress.matchesShown.load()));
    console_show_progress_line(counts, path);
}

void console_show_progress_line(const std::string& countsText, const std::string& what) {
    std::lock_guard<std::mutex> lock(consoleMutex);
    if (!stderrIsTerminal) {
        return;
    }
    const std::string path = escape_for_terminal(what);
    const char* counts = countsText.c_str();
    std::string line = counts + path;
    winsize size{};
    std::size_t width = 80;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        width = size.ws_col;
    }
    if (line.size() >= width) {
        // Keep the counts and the end of the path.
        const std::size_t keep =
            width > std::strlen(counts) + 4 ? width - std::strlen(counts) - 4 : 0;
        line = counts + std::string("...") + path.substr(path.size() - std::min(keep, path.size()));
        line = line.substr(0, width - 1);
    }
    std::fputs("\r\033[K", stderr);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    progressShown = true;
}

void console_finish() {
    std::lock_guard<std::mutex> lock(consoleMutex);
    erase_progress_locked();
    std::fflush(stderr);
    if (!outputClosed && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
        output_failed_locked(errno);
    }
}

int console_output_error() {
    std::lock_guard<std::mutex> lock(consoleMutex);
    return outputError;
}

void console_end_pane_line() {
    std::lock_guard<std::mutex> lock(consoleMutex);
    if (stdoutIsTerminal && !outputClosed && lastOutputByte != '\n') {
        std::fputc('\n', stdout);
        std::fflush(stdout);
        lastOutputByte = '\n';
    }
}

bool console_output_closed() {
    std::lock_guard<std::mutex> lock(consoleMutex);
    return outputClosed;
}

void console_error(const std::string& line) {
    std::lock_guard<std::mutex> lock(consoleMutex);
    write_error_locked(line);
}

void console_note(const std::string& line) {
    std::lock_guard<std::mutex> lock(consoleMutex);
    if (stderrIsTerminal) {
        write_error_locked(line);
    }
}

void console_write(const char* text) {
    std::lock_guard<std::mutex> lock(consoleMutex);
    if (!jsonReport) {
        write_stdout_locked(text, std::strlen(text));
    } else if (!runBegun) {
        heldPane += text;
    } else if (is_error_text(text)) {
        write_pane_lines_to_error_locked(text);
    }
}

void console_use_json() {
    std::lock_guard<std::mutex> lock(consoleMutex);
    jsonReport = true;
}

void console_run_begins() {
    std::lock_guard<std::mutex> lock(consoleMutex);
    runBegun = true;
    heldPane.clear();
}

void console_release_pane() {
    std::lock_guard<std::mutex> lock(consoleMutex);
    write_pane_lines_to_error_locked(heldPane);
    heldPane.clear();
}

void console_write_report(const std::string& text) {
    std::lock_guard<std::mutex> lock(consoleMutex);
    write_stdout_locked(text.data(), text.size());
}

void console_set_title(const char* text) {
    std::lock_guard<std::mutex> lock(consoleMutex);
    currentTitle = text;
    if (currentTitle == idleTitle) {
        currentTitle.clear();
    }
}

bool console_opens_results() { return openResultsFile; }
