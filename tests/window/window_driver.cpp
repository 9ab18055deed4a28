// window_driver.cpp: starts boxhound.exe under test, finds and works its windows through
// messages, and reads back what they show.
#include "tests/window/window_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "shell/resource_ids.h"
#include "tests/window/png_writer.h"

namespace {

struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK collect_window(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found.push_back(window);
    }
    return TRUE;
}

std::string work_folder(const std::string& name) {
    const std::string folder = setting("BOXHOUND_WORK") + "\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

BOOL CALLBACK collect_static_text(HWND child, LPARAM data) {
    if (class_of(child) == "Static") {
        *reinterpret_cast<std::string*>(data) += text_of(child);
    }
    return TRUE;
}

}  // namespace

std::string windows_path(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : windows_path(value);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

bool file_exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::size_t count_of(const std::string& text, const std::string& piece) {
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos;
         at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

// The reports of `text` in the order of their files' names, each file's in its own order. Wine
// lists a folder in name order and the command line in the file system's, so with several files
// in a folder the two programs give the same reports in another order of files.
static std::vector<std::string> reports_by_file(const std::string& text) {
    const std::string head = "\r\nmatchedCount = ";
    std::vector<std::string> reports;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = text.find(head, at + 1);
        if (next == std::string::npos) {
            next = text.size();
        }
        reports.push_back(text.substr(at, next - at));
        at = next;
    }
    const auto file_of = [](const std::string& report) {
        const std::size_t quote = report.find("\r\n\"");
        return quote == std::string::npos
                   ? std::string()
                   : report.substr(quote, report.find('\n', quote + 2) - quote);
    };
    std::stable_sort(
        reports.begin(), reports.end(),
        [&](const std::string& a, const std::string& b) { return file_of(a) < file_of(b); });
    return reports;
}

// True when `shown` and `expected` hold the same text, apart from the order of their files.
bool same_reports(const std::string& shown, const std::string& expected) {
    const std::string end = endLine;
    if (shown.size() != expected.size() || shown.size() < end.size() ||
        shown.compare(shown.size() - end.size(), end.size(), end) != 0) {
        return false;
    }
    return reports_by_file(shown.substr(0, shown.size() - end.size())) ==
           reports_by_file(expected.substr(0, expected.size() - end.size()));
}

double seconds_now() {
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool wait_until(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        Sleep(50);
    }
    return true;
}

std::string with_unix_paths(const std::string& text) {
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, 2, "Z:") == 0) {
            ++at;
        } else {
            converted += text[at] == '\\' ? '/' : text[at];
        }
    }
    return converted;
}

std::size_t text_length_of(HWND window) {
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, runTimeoutMs, &length);
    return length;
}

std::string text_of(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, runTimeoutMs, &length)) {
        return std::string();
    }
    std::vector<char> buffer(length + 1);
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                        SMTO_NORMAL, runTimeoutMs, &copied);
    return std::string(buffer.data(), copied);
}

std::string class_of(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The visible top-level windows of one process.
std::vector<HWND> windows_of(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void start(Program& p, const std::string& name, const std::string& commandLine,
           const std::string* settingsFile) {
    p.folder = work_folder(name);
    const std::string exe = p.folder + "\\boxhound.exe";
    ASSERT_TRUE(CopyFileA(setting("BOXHOUND_EXE").c_str(), exe.c_str(), FALSE)) << exe;
    DeleteFileA((p.folder + "\\boxhound.ini").c_str());
    DeleteFileA((p.folder + "\\output.html").c_str());
    if (settingsFile != nullptr) {
        write_file(p.folder + "\\boxhound.ini", *settingsFile);
    }
    std::string line = "\"" + exe + "\"";
    if (!commandLine.empty()) {
        line += " " + commandLine;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                               p.folder.c_str(), &startup, &p.process));
    const bool found = wait_until(
        [&] {
            for (HWND w : windows_of(p.process.dwProcessId)) {
                if (class_of(w) == MAIN_WINDOW_CLASS) {
                    p.window = w;
                    return true;
                }
            }
            return false;
        },
        startTimeoutMs);
    ASSERT_TRUE(found) << "no main window";
}

// Closes the program as the user would and waits for it to end.
void close(Program& p) {
    if (p.process.hProcess == nullptr) {
        return;
    }
    PostMessageA(p.window, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(p.process.hProcess, startTimeoutMs) == WAIT_OBJECT_0;
    if (!ended) {
        TerminateProcess(p.process.hProcess, 99);
    }
    DWORD code = 99;
    GetExitCodeProcess(p.process.hProcess, &code);
    CloseHandle(p.process.hProcess);
    CloseHandle(p.process.hThread);
    p.process = {};
    EXPECT_TRUE(ended) << "the program did not end after WM_CLOSE";
    EXPECT_EQ(code, 0u);
}

HWND item(const Program& p, int id) { return GetDlgItem(p.window, id); }

void set_text(const Program& p, int id, const std::string& text) {
    SendMessageA(item(p, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// A click that returns once the program has handled it.
void click(const Program& p, int id) { SendMessageA(item(p, id), BM_CLICK, 0, 0); }

// A click whose handling may open a modal box: returns at once.
void click_async(const Program& p, int id) { PostMessageA(item(p, id), BM_CLICK, 0, 0); }

bool checked(const Program& p, int id) {
    return SendMessageA(item(p, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void set_checked(const Program& p, int id, bool on) {
    if (checked(p, id) != on) {
        click(p, id);
    }
}

int selected_percentage(const Program& p) {
    const LRESULT index = SendMessageA(item(p, IDC_PERCENTAGE), CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : 100 - static_cast<int>(index);
}

// Picks a percentage in the list as a user would: the selection, then its notification.
void pick_percentage(const Program& p, int percentage) {
    HWND list = item(p, IDC_PERCENTAGE);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(100 - percentage), 0);
    SendMessageA(p.window, WM_COMMAND, MAKEWPARAM(IDC_PERCENTAGE, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
}

std::string pane(const Program& p) { return text_of(item(p, IDC_OUTPUT)); }

bool idle(const Program& p) { return text_of(p.window) == "Boxhound"; }

// Waits for the end of the run that the last Begin Search started.
void wait_for_end(const Program& p, std::size_t endsBefore) {
    const bool ended = wait_until(
        [&] { return idle(p) && count_of(pane(p), endLine) > endsBefore; }, runTimeoutMs);
    ASSERT_TRUE(ended) << "the run did not end";
    Sleep(200);  // the worker clears its running flag right after the title
}

// A message box of the program with the given caption, or null.
HWND find_box(const Program& p, const std::string& caption) {
    for (HWND w : windows_of(p.process.dwProcessId)) {
        if (class_of(w) == "#32770" && text_of(w) == caption) {
            return w;
        }
    }
    return nullptr;
}

// Waits for a box, returns its message text and closes it with OK.
std::string answer_box(const Program& p, const std::string& caption) {
    HWND box = nullptr;
    wait_until([&] { return (box = find_box(p, caption)) != nullptr; }, startTimeoutMs);
    if (box == nullptr) {
        return "(no box captioned " + caption + ")";
    }
    std::string message;
    EnumChildWindows(box, collect_static_text, reinterpret_cast<LPARAM>(&message));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    wait_until([&] { return !IsWindow(box); }, startTimeoutMs);
    return message;
}

std::vector<std::string> settings_lines(const Program& p) {
    std::istringstream in(read_file(p.folder + "\\boxhound.ini"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The client rectangle of a control, in the main window's client coordinates.
RECT place(const Program& p, int id) {
    RECT r{};
    GetWindowRect(item(p, id), &r);
    MapWindowPoints(nullptr, p.window, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The window's client area as it stands on the screen. (Without a window manager, Wine draws
// no title bar, so the frame would only be a dark band.)
bool save_screenshot(HWND window, const std::string& path) {
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    std::string rgb;
    if (copied) {
        const auto* bgra = static_cast<const unsigned char*>(bits);
        rgb.reserve(static_cast<std::size_t>(width) * height * 3);
        for (int i = 0; i < width * height; ++i) {
            rgb += static_cast<char>(bgra[i * 4 + 2]);
            rgb += static_cast<char>(bgra[i * 4 + 1]);
            rgb += static_cast<char>(bgra[i * 4]);
        }
        write_file(path, png(width, height, rgb));
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return copied;
}
