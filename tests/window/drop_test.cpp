// drop_test.cpp: files dropped on the main window, delivered inside the window's own process
// (Wine does not pass a drop from another process). This program is the window program itself,
// with a console entry that starts the window and, beside it, a thread that drops files on it.
//   window_drop_test.exe FOLDER    FOLDER is a writable folder for the dropped files
#include <windows.h>
// After windows.h, which it needs:
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/resource_ids.h"

// The window program's own entry, linked in from the shell.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand);

namespace {

std::string folder;
int failures = 0;

void check(bool good, const std::string& what) {
    std::printf("%s: %s\n", good ? "ok" : "FAILED", what.c_str());
    if (!good) {
        failures++;
    }
}

void write_file(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

// A drop of `paths` as the shell makes one: a DROPFILES header, then the ANSI names, each ended
// by a NUL, and one more NUL. The window releases it with DragFinish.
HDROP make_drop(const std::vector<std::string>& paths) {
    std::size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths) {
        size += path.size() + 1;
    }
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = FALSE;
    char* names = reinterpret_cast<char*>(header) + sizeof(DROPFILES);
    for (const std::string& path : paths) {
        std::memcpy(names, path.c_str(), path.size() + 1);
        names += path.size() + 1;
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

std::string pattern_text(HWND window) {
    std::vector<char> text(65536);
    GetDlgItemTextA(window, IDC_PATTERN, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// Waits up to 30 s for the pattern box to hold `expected`.
bool pattern_becomes(HWND window, const std::string& expected) {
    for (int i = 0; i < 300; i++) {
        if (pattern_text(window) == expected) {
            return true;
        }
        Sleep(100);
    }
    return false;
}

// The main window of this process: another Boxhound window on the display is not ours to drop on.
BOOL CALLBACK find_own_window(HWND candidate, LPARAM found) {
    char name[64] = "";
    DWORD process = 0;
    GetWindowThreadProcessId(candidate, &process);
    GetClassNameA(candidate, name, sizeof name);
    if (process == GetCurrentProcessId() && std::strcmp(name, MAIN_WINDOW_CLASS) == 0) {
        *reinterpret_cast<HWND*>(found) = candidate;
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI drop_files(void*) {
    HWND window = nullptr;
    for (int i = 0; i < 600 && window == nullptr; i++) {
        EnumWindows(find_own_window, reinterpret_cast<LPARAM>(&window));
        Sleep(100);
    }
    check(window != nullptr, "the window appears");
    if (window == nullptr) {
        return 0;
    }
    const std::string first = folder + "\\first.xsb";
    const std::string second = folder + "\\second.xsb";
    write_file(first, "#$.\r\n#@ \r\n");
    write_file(second, "$$$\r\n");

    // Two files dropped: the first is loaded, replacing what the box held.
    SetDlgItemTextA(window, IDC_PATTERN, "typed before");
    PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop({first, second})), 0);
    check(pattern_becomes(window, "#$.\r\n#@ \r\n"), "two dropped files load the first");

    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_drop_test FOLDER\n");
        return 2;
    }
    folder = argv[1];
    HANDLE dropper = CreateThread(nullptr, 0, drop_files, nullptr, 0, nullptr);
    char noFile[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, noFile, SW_SHOWNORMAL);
    WaitForSingleObject(dropper, INFINITE);
    CloseHandle(dropper);
    std::printf("%s\n", failures == 0 ? "all passed" : "some FAILED");
    return failures == 0 ? 0 : 1;
}
