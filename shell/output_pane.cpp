// output_pane.cpp: the output pane's pending buffer and how its text reaches the pane, the
// worker's title, and helpers for the window's edit boxes: clearing one and reading its text.
#include "shell/output_pane.h"

#include <climits>
#include <mutex>

#include "search/run_control.h"
#include "shell/resource_ids.h"

namespace {

// What the worker has given the window that the window has not shown yet: text[start..], in
// order, and the newest title.
struct PendingOutput {
    std::mutex lock;
    std::string text;
    std::size_t start = 0;
    // A piece has been asked for (WM_FLUSH_OUTPUT) since the last tick: at most one between two
    // ticks, so that posted requests, which come before the user's input, never crowd it out.
    bool flushPosted = false;
    std::string title;
};
PendingOutput pending;

// How often a worker that waits for the pane to catch up looks again.
constexpr DWORD pendingPollMs = 5;

bool on_window_thread(HWND window) {
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

// Takes the next piece of the pending text: all of it when `limit` is 0 or it is no longer,
// otherwise at most `limit` bytes ending after the last line end within them (so that no
// character of a multi-byte code page is ever cut in two). Sets `more` when text is left.
std::string take_piece(std::size_t limit, bool& more) {
    std::lock_guard<std::mutex> hold(pending.lock);
    const std::size_t left = pending.text.size() - pending.start;
    std::size_t length = left;
    if (limit != 0 && left > limit) {
        const std::size_t lineEnd = pending.text.rfind('\n', pending.start + limit - 1);
        length = lineEnd != std::string::npos && lineEnd >= pending.start
                     ? lineEnd + 1 - pending.start
                     : limit;
    }
    std::string piece;
    if (pending.start == 0 && length == pending.text.size()) {
        piece.swap(pending.text);
    } else {
        piece = pending.text.substr(pending.start, length);
        pending.start += length;
    }
    more = pending.start < pending.text.size();
    if (!more) {
        pending.text.clear();
        pending.start = 0;
    } else if (pending.start > pending.text.size() / 2) {
        pending.text.erase(0, pending.start);
        pending.start = 0;
    }
    return piece;
}

// Puts `text` at the end of `pane`, as the user's typing at the end would. The caret goes to the
// end through a position past it, which the control moves back to its end: asking for the length
// instead would count the whole text in the program's code page every time.
void append_at_end(HWND pane, const char* text) {
    const WPARAM pastTheEnd = INT_MAX;
    SendMessageA(pane, EM_SETSEL, pastTheEnd, static_cast<LPARAM>(pastTheEnd));
    SendMessageA(pane, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

// Moves one piece of the pending text (see take_piece) into the pane, with the pane's redraw held
// off meanwhile; true when text is still pending.
bool move_piece(HWND window, std::size_t limit) {
    bool more = false;
    const std::string piece = take_piece(limit, more);
    if (!piece.empty()) {
        HWND pane = GetDlgItem(window, IDC_OUTPUT);
        SendMessageA(pane, WM_SETREDRAW, FALSE, 0);
        append_at_end(pane, piece.c_str());
        SendMessageA(pane, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(pane, nullptr, TRUE);
    }
    return more;
}

}  // namespace

void append_to_pane(HWND window, const char* text) {
    if (on_window_thread(window)) {
        move_piece(window, 0);
        HWND pane = GetDlgItem(window, IDC_OUTPUT);
        SetFocus(pane);
        append_at_end(pane, text);
        return;
    }
    bool post = false;
    bool full = false;
    {
        std::lock_guard<std::mutex> hold(pending.lock);
        pending.text += text;
        const std::size_t size = pending.text.size() - pending.start;
        if (size >= outputFlushSize && !pending.flushPosted) {
            pending.flushPosted = true;
            post = true;
        }
        full = size > outputPendingLimit;
    }
    if (post) {
        PostMessageA(window, WM_FLUSH_OUTPUT, 0, 0);
    }
    // A stop ends the wait, so that the worker sees it at once; a closed window takes no more text.
    while (full && runControl.stop == 0 && IsWindow(window)) {
        Sleep(pendingPollMs);
        std::lock_guard<std::mutex> hold(pending.lock);
        full = pending.text.size() - pending.start > outputPendingLimit;
    }
}

bool move_output_piece(HWND window) { return move_piece(window, outputPieceSize); }

void flush_output_now(HWND window) {
    if (on_window_thread(window)) {
        move_piece(window, 0);
    } else {
        SendMessageA(window, WM_FLUSH_ALL_OUTPUT, 0, 0);
    }
}

void show_title(HWND window, const char* title) {
    if (on_window_thread(window)) {
        SetWindowTextA(window, title);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(pending.lock);
        pending.title = title;
    }
    PostMessageA(window, WM_SHOW_TITLE, 0, 0);
}

void on_show_title(HWND window) {
    std::string title;
    {
        std::lock_guard<std::mutex> hold(pending.lock);
        title.swap(pending.title);
    }
    if (title.empty()) {
        return;  // shown by an earlier message
    }
    // The idle title ends a run: the pane shows all of the run's text first, in one piece.
    if (title == idleTitle) {
        move_piece(window, 0);
    }
    SetWindowTextA(window, title.c_str());
}

void start_output_timer(HWND window) {
    {
        std::lock_guard<std::mutex> hold(pending.lock);
        pending.flushPosted = false;
    }
    SetTimer(window, outputTimerId, outputTimerMs, nullptr);
}

void on_output_timer(HWND window) {
    // The worker appends nothing after it clears searchRunning.
    const bool running = runControl.running != 0;
    {
        std::lock_guard<std::mutex> hold(pending.lock);
        pending.flushPosted = false;
    }
    if (!move_piece(window, running ? outputPieceSize : 0) && !running) {
        KillTimer(window, outputTimerId);
    }
}

void clear_control(HWND control) {
    SendMessageA(control, EM_SETSEL, 0, -1);
    SendMessageA(control, WM_CLEAR, 0, 0);
}

std::string window_text(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(window, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}
