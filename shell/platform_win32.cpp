// platform_win32.cpp: what the search needs from Windows: folder listings, the program's
// folder, the title bar, the output pane, the results file shown by its default handler,
// message boxes and the worker thread.
#include <windows.h>
// After windows.h, which they need:
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "base/platform.h"
#include "shell/frontend.h"
#include "shell/output_pane.h"

Frontend mainFrontend;

bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries) {
    WIN32_FIND_DATAA entry;
    HANDLE listing = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) {
        return false;
    }
    do {
        entries.push_back(
            {entry.cFileName, (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(listing, &entry));
    FindClose(listing);
    return true;
}

// The window's output pane is no file.
bool output_file_identity(Frontend*, FileIdentity&) { return false; }

bool is_folder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string executable_folder() {
    char path[2048];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length < sizeof path ? length : 0);
    const std::size_t separator = folder.rfind('\\');
    return separator == std::string::npos ? std::string() : folder.substr(0, separator + 1);
}

char path_separator() { return '\\'; }

std::size_t max_path_length() { return MAX_PATH - 1; }

// The worker's titles and text reach the window without the worker waiting for it
// (shell/output_pane.h).
void set_window_title(Frontend* frontend, const char* text) { show_title(frontend->window, text); }

void append_output(Frontend* frontend, const char* text) { append_to_pane(frontend->window, text); }

void open_with_system_handler(const std::string& path) {
    ShellExecuteA(nullptr, "open", path.c_str(), "", "", SW_SHOWNORMAL);
}

void show_message_box(Frontend* owner, const char* caption, const char* text) {
    // The box shows after the text that came before it.
    if (owner != nullptr) {
        flush_output_now(owner->window);
    }
    MessageBoxA(owner != nullptr ? owner->window : nullptr, text, caption, MB_OK);
}

void fatal_out_of_memory(const char* line, const char* boxText) {
    std::fputs(line, stderr);
    std::fflush(stderr);
    // The box belongs to the window.
    show_message_box(mainFrontend.window != nullptr ? &mainFrontend : nullptr, "Debug", boxText);
    std::exit(1);
}

namespace {

// What the worker's thread runs.
struct WorkerStart {
    void (*body)(void*);
    void* argument;
};

DWORD WINAPI run_worker(LPVOID start) {
    const WorkerStart work = *static_cast<WorkerStart*>(start);
    delete static_cast<WorkerStart*>(start);
    work.body(work.argument);
    return 1;
}

}  // namespace

bool start_worker(Frontend*, void (*body)(void*), void* argument) {
    WorkerStart* start = new WorkerStart{body, argument};
    HANDLE thread = CreateThread(nullptr, 0, run_worker, start, 0, nullptr);
    if (thread == nullptr) {
        delete start;
        return false;
    }
    CloseHandle(thread);
    return true;
}
