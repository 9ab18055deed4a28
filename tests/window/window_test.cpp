// window_test.cpp: drives the real boxhound.exe through window messages, as a user's clicks
// would: it finds the main window by its class, fills the boxes, clicks buttons and checkboxes,
// picks from the percentage list, reads the output pane and message boxes, and closes the program.
//
// run_window_tests.sh prepares the folders and names them in the environment (Unix paths, seen
// through Wine's drive Z:):
//   BOXHOUND_EXE        the program under test
//   BOXHOUND_FIXTURES   collection folders and pattern files
//   BOXHOUND_EXPECTED   cases.txt and, for each case, what the command line printed
//   BOXHOUND_WORK       a scratch folder; each test runs its own copy of the program there
//   BOXHOUND_ARTIFACTS  where the screenshot goes
#include <windows.h>
// After windows.h, which they need:
#include <dlgs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "shell/resource_ids.h"

namespace {

constexpr DWORD startTimeoutMs = 300000;  // Wine may run under an emulator: be patient.
constexpr DWORD runTimeoutMs = 600000;
const char* const endLine = "\r\nSearching process ends.\r\n";
const char* const stopLine = "\r\nSearching process was stopped by user.\r\n";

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

// The visible top-level windows of one process.
std::vector<HWND> windows_of(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(collect_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A running copy of boxhound.exe in its own folder, so that its settings file and results page
// are its own.
struct Program {
    std::string folder;
    PROCESS_INFORMATION process{};
    HWND window = nullptr;
};

std::string work_folder(const std::string& name) {
    const std::string folder = setting("BOXHOUND_WORK") + "\\" + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void start(Program& p, const std::string& name, const std::string& commandLine = "",
           const std::string* settingsFile = nullptr) {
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

// Closes the program at the end of a test, whatever the test's assertions did.
struct Closer {
    Program& p;
    ~Closer() { close(p); }
};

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
void wait_for_end(const Program& p, std::size_t endsBefore = 0) {
    const bool ended = wait_until(
        [&] { return count_of(pane(p), endLine) > endsBefore && idle(p); }, runTimeoutMs);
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

BOOL CALLBACK collect_static_text(HWND child, LPARAM data) {
    if (class_of(child) == "Static") {
        *reinterpret_cast<std::string*>(data) += text_of(child);
    }
    return TRUE;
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

// ---------------------------------------------------------------------------------------------
// The screenshot: the window's part of the screen, as a PNG file.

std::uint32_t crc32(const std::string& data) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
}

void put_chunk(std::string& out, const char* kind, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = kind + data;
    out += body;
    put32(out, crc32(body));
}

// A PNG of RGB rows, compressed with stored deflate blocks: large, but needs no library.
std::string png(int width, int height, const std::string& rgbRows) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(rgbRows, static_cast<std::size_t>(y) * width * 3, width * 3);
    }
    std::string deflate = "\x78\x01";
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        deflate += static_cast<char>(at + length >= raw.size() ? 1 : 0);
        deflate += static_cast<char>(length & 0xff);
        deflate += static_cast<char>(length >> 8);
        deflate += static_cast<char>(~length & 0xff);
        deflate += static_cast<char>((~length >> 8) & 0xff);
        deflate.append(raw, at, length);
    }
    put32(deflate, (b << 16) | a);
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string out = "\x89PNG\r\n\x1a\n";
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", deflate);
    put_chunk(out, "IEND", "");
    return out;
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

// ---------------------------------------------------------------------------------------------
// The cases searched by both programs: cases.txt holds "name|pattern file|options" lines, with
// the command line's options, and BOXHOUND_EXPECTED/<name>.txt what the command line printed.

struct SearchCase {
    std::string name;
    std::string patternFile;
    std::string folder;
    std::vector<std::string> options;
};

std::vector<SearchCase> search_cases() {
    std::vector<SearchCase> cases;
    std::istringstream in(read_file(setting("BOXHOUND_EXPECTED") + "\\cases.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        SearchCase c;
        std::getline(fields, c.name, '|');
        std::getline(fields, c.folder, '|');
        std::getline(fields, c.patternFile, '|');
        std::string options;
        std::getline(fields, options);
        std::istringstream words(options);
        for (std::string word; words >> word;) {
            c.options.push_back(word);
        }
        if (!c.name.empty()) {
            cases.push_back(c);
        }
    }
    return cases;
}

struct CheckboxOption {
    const char* key;
    int id;
};
constexpr CheckboxOption checkboxOptions[] = {
    {"add-wall", IDC_ADD_WALL},
    {"ignore-space", IDC_IGNORE_SPACE},
    {"ignore-invalid", IDC_IGNORE_INVALID},
    {"first-match", IDC_FIRST_MATCH},
    {"threshold", IDC_THRESHOLD},
    {"debug", IDC_DEBUG},
    {"html", IDC_HTML},
    {"lurd-match", IDC_LURD_MATCH},
    {"normalize", IDC_NORMALIZE},
};

// The pane's text with Windows paths written as the command line writes them.
std::string with_unix_paths(std::string text) {
    const std::string drive = "Z:";
    for (std::size_t at = text.find(drive); at != std::string::npos; at = text.find(drive, at)) {
        text.erase(at, drive.size());
    }
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    return text;
}

}  // namespace

TEST(WindowTest, BeginSearchPrintsWhatTheCommandLinePrints) {
    const std::vector<SearchCase> cases = search_cases();
    ASSERT_FALSE(cases.empty());
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        Closer closer{p};
        ASSERT_NO_FATAL_FAILURE(start(p, "search-" + c.name));
        set_text(p, IDC_SEARCH_PATH, setting("BOXHOUND_FIXTURES") + "\\" + c.folder);
        set_text(p, IDC_PATTERN, read_file(setting("BOXHOUND_FIXTURES") + "\\" + c.patternFile));
        for (const std::string& option : c.options) {
            bool known = option.rfind("--match-percentage=", 0) == 0;
            for (const CheckboxOption& box : checkboxOptions) {
                const std::string key = box.key;
                known = known || option == "--" + key || option == "--no-" + key;
            }
            ASSERT_TRUE(known) << "unknown option " << option;
        }
        for (const std::string& option : c.options) {
            if (option.rfind("--match-percentage=", 0) == 0) {
                pick_percentage(p, std::atoi(option.c_str() + 19));
            }
            for (const CheckboxOption& box : checkboxOptions) {
                const std::string key = box.key;
                if (option == "--" + key || option == "--no-" + key) {
                    set_checked(p, box.id, option == "--" + key);
                }
            }
        }
        click(p, IDC_BEGIN_SEARCH);
        ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
        const std::string expected =
            read_file(setting("BOXHOUND_EXPECTED") + "\\" + c.name + ".txt");
        EXPECT_EQ(with_unix_paths(pane(p)), expected);
        EXPECT_EQ(file_exists(p.folder + "\\output.html"), checked(p, IDC_HTML));
        if (c.name == "solution") {
            const std::string shot = setting("BOXHOUND_ARTIFACTS") + "\\window.png";
            EXPECT_TRUE(save_screenshot(p.window, shot)) << shot;
        }
    }
}

TEST(WindowTest, BeginSearchErrorsShowTheirBoxAndStartNothing) {
    const std::string fixtures = setting("BOXHOUND_FIXTURES");
    const std::string folder = fixtures + "\\one";
    const std::string box = "#####\n#@$.#\n#####\n";
    struct Case {
        const char* name;
        std::string path;
        std::string pattern;
        bool addWall;
        std::string message;
        std::string paneText;
    };
    const Case cases[] = {
        {"no path", "", box, true, "Searching Path not specified.", ""},
        {"a file as path", fixtures + "\\patterns\\corridor.xsb", box, true,
         "Search Path not found.", ""},
        {"a missing folder", fixtures + "\\missing", box, true, "Search Path not found.", ""},
        {"no pattern", folder, "", true, "XSB or LURD Sokoban Pattern not found.", ""},
        {"two rows without walls added", folder, "$.\n$.\n", false,
         "A Sokoban Pattern should have at least 3 lines and 3 columns.", ""},
        {"a tab in a row", folder, "#\t#\n", true,
         "Invalid character found in the Sokoban Pattern.", ""},
        {"too large", folder, std::string(501, '#') + "\n", true,
         "The Sokoban Pattern is too large: at most 500 lines and 500 columns.", ""},
        {"impossible moves", folder, "lLR\n", true, "Invalid LURD move string.", "3"},
    };
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "errors"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(p, IDC_CLEAR_OUTPUT);
        set_checked(p, IDC_ADD_WALL, c.addWall);
        set_text(p, IDC_SEARCH_PATH, c.path);
        set_text(p, IDC_PATTERN, c.pattern);
        click_async(p, IDC_BEGIN_SEARCH);
        EXPECT_EQ(answer_box(p, "Error"), c.message);
        EXPECT_EQ(pane(p).find("Searching process begins."), std::string::npos);
        if (!c.paneText.empty()) {
            EXPECT_NE(pane(p).find(c.paneText), std::string::npos) << pane(p);
        }
        EXPECT_TRUE(idle(p));
    }
    // The program is still there and searches the next valid pattern.
    set_checked(p, IDC_ADD_WALL, true);
    set_text(p, IDC_PATTERN, "$.\n");
    click(p, IDC_BEGIN_SEARCH);
    ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
    EXPECT_EQ(count_of(pane(p), "Searching process begins."), 1u);
}

TEST(WindowTest, OptionsToggleWhenIdleAndHoldDuringARunThatStopSearchEnds) {
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "options"));
    // Defaults, as the list and the marks show them.
    EXPECT_EQ(selected_percentage(p), 100);
    const int boxes[] = {IDC_ADD_WALL,    IDC_IGNORE_SPACE, IDC_IGNORE_INVALID,
                         IDC_FIRST_MATCH, IDC_THRESHOLD,    IDC_DEBUG,
                         IDC_HTML,        IDC_LURD_MATCH,   IDC_NORMALIZE};
    const bool defaults[] = {true, true, true, false, false, false, true, true, false};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(checked(p, boxes[i]), defaults[i]) << boxes[i];
        click(p, boxes[i]);
        EXPECT_EQ(checked(p, boxes[i]), !defaults[i]) << boxes[i];
    }
    pick_percentage(p, 75);
    EXPECT_EQ(selected_percentage(p), 75);
    // Back to the defaults, but HTML off and debug on, for the long run.
    for (int i = 0; i < 9; ++i) {
        click(p, boxes[i]);
    }
    set_checked(p, IDC_HTML, false);
    set_checked(p, IDC_DEBUG, true);

    set_text(p, IDC_SEARCH_PATH, setting("BOXHOUND_FIXTURES") + "\\long");
    set_text(p, IDC_PATTERN, "$.\n");
    click(p, IDC_BEGIN_SEARCH);
    ASSERT_TRUE(wait_until([&] { return !idle(p); }, startTimeoutMs)) << "no run started";
    // The debug report stands before the begin line.
    const std::string early = pane(p);
    EXPECT_LT(early.find("\r\n"), early.find("Searching process begins."));

    // During the run: checkboxes, the list and the buttons that change things do nothing.
    click(p, IDC_NORMALIZE);
    EXPECT_FALSE(checked(p, IDC_NORMALIZE));
    pick_percentage(p, 50);
    EXPECT_EQ(selected_percentage(p), 75);
    set_text(p, IDC_PATTERN, "#$.\n");
    click(p, IDC_CLEAR_PATTERN);
    EXPECT_EQ(text_of(item(p, IDC_PATTERN)), "#$.\n");
    click(p, IDC_BEGIN_SEARCH);  // a second Begin Search starts nothing

    click(p, IDC_STOP_SEARCH);
    ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
    const std::string text = pane(p);
    EXPECT_EQ(count_of(text, stopLine), 1u);
    EXPECT_EQ(count_of(text, "Searching process begins."), 1u);
    EXPECT_LT(text.find(stopLine), text.rfind(endLine));
    EXPECT_EQ(text.find("Error"), std::string::npos);

    // Stop Search with no run appends nothing; after the run the same click toggles again.
    click(p, IDC_STOP_SEARCH);
    EXPECT_EQ(pane(p), text);
    click(p, IDC_NORMALIZE);
    EXPECT_TRUE(checked(p, IDC_NORMALIZE));
    close(p);
    const std::vector<std::string> lines = settings_lines(p);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("AddWall=1,IgnoreSpace=1,IgnoreInvalid=1,FirstMatch=0,Threshold=0,"
                            "Debug=1,MatchPercentage=75,HTML=0,LurdMatch=1,Normalize=1"),
              std::string::npos)
        << lines[1];
}

TEST(WindowTest, LayoutFollowsTheWindowSize) {
    struct Case {
        int width, height;
        int column, listX, outputWidth, beginY, outputY, outputHeight, labelY, patternHeight;
    };
    const Case cases[] = {
        {600, 650, 420, 515, 380, 535, 310, 280, 283, 200},
        {900, 800, 720, 815, 680, 600, 390, 360, 363, 280},
        {600, 740, 420, 515, 380, 535, 310, 280, 283, 200},
        {600, 741, 420, 515, 380, 541, 361, 331, 334, 251},
    };
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "layout"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetWindowPos(p.window, nullptr, 20, 30, c.width, c.height, SWP_NOZORDER);
        wait_until([&] { return place(p, IDC_BEGIN_SEARCH).top == c.beginY; }, 10000);
        const RECT begin = place(p, IDC_BEGIN_SEARCH);
        EXPECT_EQ(begin.left, c.column);
        EXPECT_EQ(begin.top, c.beginY);
        EXPECT_EQ(place(p, IDC_NORMALIZE).left, c.column);
        EXPECT_EQ(place(p, IDC_PERCENTAGE).left, c.listX);
        const RECT output = place(p, IDC_OUTPUT);
        EXPECT_EQ(output.left, 10);
        EXPECT_EQ(output.top, c.outputY);
        EXPECT_EQ(output.right - output.left, c.outputWidth);
        EXPECT_EQ(output.bottom - output.top, c.outputHeight);
        EXPECT_EQ(place(p, IDC_OUTPUT_LABEL).top, c.labelY);
        const RECT pattern = place(p, IDC_PATTERN);
        EXPECT_EQ(pattern.top, 70);
        EXPECT_EQ(pattern.bottom - pattern.top, c.patternHeight);
    }
    close(p);
    const std::vector<std::string> lines = settings_lines(p);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, lines[1].find(",AddWall")), "x=20,y=30,width=600,height=741");
}

TEST(WindowTest, SettingsAreWrittenOnCloseAndReadAtStart) {
    const std::string fixtures = setting("BOXHOUND_FIXTURES");
    Program p;
    {
        Closer closer{p};
        ASSERT_NO_FATAL_FAILURE(start(p, "settings"));
        // First start: centred on the desktop.
        RECT desktop{};
        GetWindowRect(GetDesktopWindow(), &desktop);
        RECT r{};
        GetWindowRect(p.window, &r);
        EXPECT_EQ(r.left, (desktop.right - 600) / 2);
        EXPECT_EQ(r.top, (desktop.bottom - 650) / 2);
        EXPECT_EQ(r.right - r.left, 600);
        // A folder typed but not searched is not kept.
        set_text(p, IDC_SEARCH_PATH, fixtures + "\\one");
    }
    std::vector<std::string> lines = settings_lines(p);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\r");
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(lines[1], "x=" + std::to_string((desktop.right - 600) / 2) +
                            ",y=" + std::to_string((desktop.bottom - 650) / 2) +
                            ",width=600,height=650,AddWall=1,IgnoreSpace=1,IgnoreInvalid=1,"
                            "FirstMatch=0,Threshold=0,Debug=0,MatchPercentage=100,HTML=1,"
                            "LurdMatch=1,Normalize=0\r");

    // A damaged line 2: the values before the damage are taken, the rest keep their defaults.
    const std::string folder = fixtures + "\\one";
    const std::string damaged = folder +
                                "\r\nx=50,y=60,width=700,height=700,AddWall=0,Ignore"
                                "Space=zz,IgnoreInvalid=0\r\n";
    {
        Closer closer{p};
        ASSERT_NO_FATAL_FAILURE(start(p, "settings", "", &damaged));
        RECT r{};
        GetWindowRect(p.window, &r);
        EXPECT_EQ(r.left, 50);
        EXPECT_EQ(r.top, 60);
        EXPECT_EQ(r.right - r.left, 700);
        EXPECT_EQ(text_of(item(p, IDC_SEARCH_PATH)), folder);
        EXPECT_FALSE(checked(p, IDC_ADD_WALL));
        EXPECT_TRUE(checked(p, IDC_IGNORE_SPACE));
        EXPECT_TRUE(checked(p, IDC_IGNORE_INVALID));
        EXPECT_EQ(selected_percentage(p), 100);
    }
    lines = settings_lines(p);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], folder + "\r");
    EXPECT_EQ(lines[1],
              "x=50,y=60,width=700,height=700,AddWall=0,IgnoreSpace=1,"
              "IgnoreInvalid=1,FirstMatch=0,Threshold=0,Debug=0,MatchPercentage=100,"
              "HTML=1,LurdMatch=1,Normalize=0\r");
}

TEST(WindowTest, PatternFileNamedOnTheCommandLineIsLoaded) {
    // A quoted path; the file's LF line ends stay as they are.
    const std::string patternFile = setting("BOXHOUND_FIXTURES") + "\\patterns\\lf_only.xsb";
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "command-line", "\"" + patternFile + "\""));
    EXPECT_EQ(text_of(item(p, IDC_PATTERN)), read_file(patternFile));
}

TEST(WindowTest, ClearAndSaveOutput) {
    const std::string fixtures = setting("BOXHOUND_FIXTURES");
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "clear-save"));
    set_checked(p, IDC_HTML, false);
    set_text(p, IDC_SEARCH_PATH, fixtures + "\\one");
    set_text(p, IDC_PATTERN, read_file(fixtures + "\\patterns\\corridor.xsb"));
    click(p, IDC_BEGIN_SEARCH);
    ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
    const std::string shown = pane(p);

    // Save Output: the Save dialog takes a file name and writes the pane's text unchanged.
    const std::string saved = p.folder + "\\saved.txt";
    DeleteFileA(saved.c_str());
    click_async(p, IDC_SAVE_OUTPUT);
    HWND dialog = nullptr;
    ASSERT_TRUE(wait_until(
        [&] {
            for (HWND w : windows_of(p.process.dwProcessId)) {
                if (class_of(w) == "#32770") {
                    dialog = w;
                    return true;
                }
            }
            return false;
        },
        startTimeoutMs));
    HWND name = GetDlgItem(dialog, cmb13);
    if (name == nullptr) {
        name = GetDlgItem(dialog, edt1);
    }
    ASSERT_NE(name, nullptr);
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(
        wait_until([&] { return file_exists(saved) && !IsWindow(dialog); }, startTimeoutMs));
    EXPECT_EQ(read_file(saved), shown);

    click(p, IDC_CLEAR_OUTPUT);
    EXPECT_EQ(pane(p), "");
    click(p, IDC_CLEAR_PATTERN);
    EXPECT_EQ(text_of(item(p, IDC_PATTERN)), "");
    // The next text starts at the beginning of the cleared pane.
    click_async(p, IDC_BEGIN_SEARCH);
    EXPECT_EQ(answer_box(p, "Error"), "XSB or LURD Sokoban Pattern not found.");
    EXPECT_EQ(pane(p).rfind("\r\nCan't find LURD format", 0), 0u) << pane(p);
}
