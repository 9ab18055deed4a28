// output_pane.cpp: the output pane, the multi-line edit box that shows every report; text is
// added at its end, from the window thread or, through synchronous messages, from the worker.
#include <windows.h>

#include <string>

#include "base/platform.h"
#include "shell/resource_ids.h"
#include "shell/shell.h"

void append_output(Frontend* frontend, const char* text) {
    HWND pane = GetDlgItem(frontend->window, IDC_OUTPUT);
    const int length = GetWindowTextLengthA(pane);
    SetFocus(pane);
    SendMessageA(pane, EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
    SendMessageA(pane, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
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
