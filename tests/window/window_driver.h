// window_driver.h: drives the real boxhound.exe through window messages, as a user's clicks
// would: it starts the program, finds the main window by its class, fills the boxes, clicks
// buttons and checkboxes, picks from the percentage list, reads the output pane and message
// boxes, and closes the program.
//
// run_window_tests.sh prepares the folders and names them in the environment (Unix paths, seen
// through Wine's drive Z:):
//   BOXHOUND_EXE        the program under test
//   BOXHOUND_FIXTURES   collection folders and pattern files
//   BOXHOUND_EXPECTED   cases.txt and, for each case, what the command line printed
//   BOXHOUND_WORK       a scratch folder; each test runs its own copy of the program there
//   BOXHOUND_ARTIFACTS  where the screenshot goes
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

constexpr DWORD startTimeoutMs = 300000;  // Wine may run under an emulator: be patient.
constexpr DWORD runTimeoutMs = 600000;
constexpr const char* endLine = "\r\nSearching process ends.\r\n";
constexpr const char* stopLine = "\r\nSearching process was stopped by user.\r\n";

// A Unix path as the program sees it through Wine's drive Z:.
std::string windows_path(const std::string& unixPath);
// The folder that the environment variable `name` names, as a Windows path.
std::string setting(const char* name);
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
bool file_exists(const std::string& path);
// How often `piece` stands in `text`, overlapping ones counted.
std::size_t count_of(const std::string& text, const std::string& piece);
// A clock in seconds, for measuring how long something takes.
double seconds_now();
// Polls `done` until it holds (true) or `timeoutMs` has passed (false).
bool wait_until(const std::function<bool()>& done, DWORD timeoutMs);

// `text` with its Windows paths written as the command line writes them: no drive Z:, slashes.
std::string with_unix_paths(const std::string& text);
// True when `shown` and `expected` hold the same text, apart from the order of their files: Wine
// lists a folder in name order and the command line in the file system's.
bool same_reports(const std::string& shown, const std::string& expected);

// The text and the class of a window of any process.
std::string text_of(HWND window);
// The length of the text of a window of any process, without reading the text.
std::size_t text_length_of(HWND window);
std::string class_of(HWND window);
// The visible top-level windows of one process.
std::vector<HWND> windows_of(DWORD processId);

// A running copy of boxhound.exe in its own folder, so that its settings file and results page
// are its own.
struct Program {
    std::string folder;
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
};

// Copies the program into the work folder `name` (with `settingsFile` as its settings file, or
// none), starts it with `commandLine` and waits for its main window.
void start(Program& p, const std::string& name, const std::string& commandLine = "",
           const std::string* settingsFile = nullptr);
// Closes the program as the user would and waits for it to end.
void close(Program& p);

// Closes the program at the end of a test, whatever the test's assertions did.
struct Closer {
    Program& p;
    ~Closer() { close(p); }
};

HWND item(const Program& p, int id);
void set_text(const Program& p, int id, const std::string& text);
// A click that returns once the program has handled it.
void click(const Program& p, int id);
// A click whose handling may open a modal box: returns at once.
void click_async(const Program& p, int id);
bool checked(const Program& p, int id);
void set_checked(const Program& p, int id, bool on);
int selected_percentage(const Program& p);
// Picks a percentage in the list as a user would: the selection, then its notification.
void pick_percentage(const Program& p, int percentage);
// The text of the output pane.
std::string pane(const Program& p);
// True while no search runs: the title is the program's name alone.
bool idle(const Program& p);
// Waits for the end of the run that the last Begin Search started.
void wait_for_end(const Program& p, std::size_t endsBefore = 0);
// A message box of the program with the given caption, or null.
HWND find_box(const Program& p, const std::string& caption);
// Waits for a box, returns its message text and closes it with OK.
std::string answer_box(const Program& p, const std::string& caption);
// The lines of the program's settings file.
std::vector<std::string> settings_lines(const Program& p);
// The client rectangle of a control, in the main window's client coordinates.
RECT place(const Program& p, int id);

// Saves the window's client area as it stands on the screen as a PNG file at `path`.
bool save_screenshot(HWND window, const std::string& path);
