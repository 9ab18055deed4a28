// output_pane.cpp: the output pane's pending buffer and how its text reaches the pane, and
// helpers for the window's edit boxes: clearing one and reading its text.
#include "shell/output_pane.h"

#include <mutex>

#include "search/run_state.h"
#include "shell/resource_ids.h"

namespace {

// The text appended by the worker (and by the window thread behind it) that has not reached the
// pane yet: text[start..] in order.
struct PendingOutput {
    std::mutex lock;
    std::string text;
    std::size_t start = 0;
    // A flush for size has been posted since the last tick: at most one between two ticks, so
    // that posted flushes never crowd out the user's input.
    bool flushPosted = false;
};
PendingOutput pending;

bool on_window_thread(HWND window) {
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

// Takes the next piece of the pending text: all of it, or at most outputPieceSize bytes ending
// after the last line end within them. Sets `more` when text is left after it.
std::string take_piece(bool& more) {
    std::lock_guard<std::mutex> hold(pending.lock);
    const std::size_t left = pending.text.size() - pending.start;
    std::size_t length = left;
    if (left > outputPieceSize) {
        const std::size_t lineEnd = pending.text.rfind('\n', pending.start + outputPieceSize - 1);
        length = lineEnd != std::string::npos && lineEnd >= pending.start
                     ? lineEnd + 1 - pending.start
                     : outputPieceSize;
    }
    std::string piece = pending.text.substr(pending.start, length);
    pending.start += length;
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

// Puts `text` at the end of `pane`, as a user's typing at the end would.
void append_at_end(HWND pane, const char* text) {
    const int length = GetWindowTextLengthA(pane);
    SendMessageA(pane, EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
    SendMessageA(pane, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
}

}  // namespace

void append_to_pane(HWND window, const char* text) {
    if (on_window_thread(window)) {
        HWND pane = GetDlgItem(window, IDC_OUTPUT);
        SetFocus(pane);
        {
            // Behind text still pending, so that it keeps its place; the timer moves it.
            std::lock_guard<std::mutex> hold(pending.lock);
            if (pending.start < pending.text.size()) {
                pending.text += text;
                return;
            }
        }
        append_at_end(pane, text);
        return;
    }
    bool post = false;
    {
        std::lock_guard<std::mutex> hold(pending.lock);
        pending.text += text;
        if (pending.text.size() - pending.start >= outputFlushSize && !pending.flushPosted) {
            pending.flushPosted = true;
            post = true;
        }
    }
    if (post) {
        PostMessageA(window, WM_FLUSH_OUTPUT, 0, 0);
    }
}

bool flush_output(HWND window) {
    bool more = false;
    const std::string piece = take_piece(more);
    if (!piece.empty()) {
        HWND pane = GetDlgItem(window, IDC_OUTPUT);
        SendMessageA(pane, WM_SETREDRAW, FALSE, 0);
        append_at_end(pane, piece.c_str());
        SendMessageA(pane, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(pane, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
    }
    return more;
}

void flush_output_now(HWND window) {
    if (on_window_thread(window)) {
        while (flush_output(window)) {
        }
    } else {
        // One piece a message, so that the window thread sees other messages in between.
        while (SendMessageA(window, WM_FLUSH_OUTPUT, 0, 0) != 0) {
        }
    }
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
    const bool running = runState.searchRunning != 0;
    {
        std::lock_guard<std::mutex> hold(pending.lock);
        pending.flushPosted = false;
    }
    if (!flush_output(window) && !running) {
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
