// window_frontend.cpp: the window as the core's front end: the title bar, the output pane, the
// results page shown by its default handler, message boxes, the worker's thread and the
// out-of-memory stop.
#include <windows.h>
// After windows.h, which they need:
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "base/frontend.h"
#include "shell/frontend.h"
#include "shell/output_pane.h"

Frontend mainFrontend;

// The window's output pane is no file.
bool output_file_identity(Frontend*, FileIdentity&) { return false; }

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

bool start_worker(Frontend*, void (*body)(void*), void* argument) {
    return start_thread(body, argument, nullptr);
}
