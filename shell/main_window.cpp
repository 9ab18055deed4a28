// main_window.cpp: the program's entry and the main window: its creation, its place and size,
// and the messages it handles.
#include <windows.h>
// After windows.h, which it needs:
#include <shellapi.h>

#include <cstring>
#include <string>

#include "base/frontend.h"
#include "base/limits.h"
#include "base/options.h"
#include "shell/commands.h"
#include "shell/controls.h"
#include "shell/frontend.h"
#include "shell/output_pane.h"
#include "shell/resource_ids.h"
#include "shell/settings.h"
#include "shell/text_files.h"

namespace {

// Windows parks a minimized window at -32000, -32000. on_size and on_move leave such values out,
// so windowGeometry keeps the last real place and size.
constexpr int minimizedPosition = -32000;

// The pattern file named on the command line, loaded into the pattern box at start.
std::string startupPatternFile;

HFONT editFont = nullptr;

// Runs inside CreateWindowEx, before WinMain has the window handle, so the settings and
// startupPatternFile must be ready by then. The controls have to exist before their texts can be
// set.
void on_create(HWND window, HINSTANCE instance) {
    mainFrontend.window = window;
    editFont =
        CreateFontA(16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FF_SWISS | DEFAULT_PITCH, "Courier New");
    create_controls(window, instance, editFont, windowGeometry.width, windowGeometry.height);
    if (!mainFrontend.searchPath.empty()) {
        SendDlgItemMessageA(window, IDC_SEARCH_PATH, WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(mainFrontend.searchPath.c_str()));
    }
    if (!startupPatternFile.empty()) {
        load_text_file_into(GetDlgItem(window, IDC_PATTERN), startupPatternFile.c_str());
    }
    DragAcceptFiles(window, TRUE);
}

void on_size(HWND window) {
    RECT rect;
    // The outer rectangle is taken, not the client area, because CreateWindowEx takes the same
    // width and height as outer sizes.
    GetWindowRect(window, &rect);
    if (rect.left == minimizedPosition) {
        return;
    }
    windowGeometry.width = rect.right - rect.left;
    windowGeometry.height = rect.bottom - rect.top;
    place_controls(window, windowGeometry.width, windowGeometry.height);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE);
}

void on_move(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    if (rect.left != minimizedPosition) {
        windowGeometry.x = rect.left;
    }
    if (rect.top != minimizedPosition) {
        windowGeometry.y = rect.top;
    }
}

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            on_create(window, reinterpret_cast<CREATESTRUCTA*>(lParam)->hInstance);
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            write_settings();
            // Ends the loop in WinMain: GetMessage returns 0 for the quit message.
            PostQuitMessage(0);
            return 0;
        case WM_MOVE:
            on_move(window);
            return 0;
        case WM_SIZE:
            on_size(window);
            return 0;
        case WM_DROPFILES:
            handle_dropped_files(window, reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // The returned brush paints the background of labels and checkboxes. An empty brush
            // with transparent text lets the window's own colour show through; a stock object
            // needs no deletion.
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        case WM_COMMAND:
            handle_command(window, wParam, lParam);
            return 0;
        // What is left after this piece waits for the timer or another request, so the user's
        // input gets its turn in between.
        case WM_FLUSH_OUTPUT:
            move_output_piece(window);
            return 0;
        // The worker sends this message instead of posting it, and so stays blocked until the
        // flush is done.
        case WM_FLUSH_ALL_OUTPUT:
            flush_output_now(window);
            return 0;
        case WM_SHOW_TITLE:
            on_show_title(window);
            return 0;
        case WM_TIMER:
            if (wParam == outputTimerId) {
                on_output_timer(window);
                return 0;
            }
            return DefWindowProcA(window, message, wParam, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = main_window_proc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BOXHOUND));
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BOXHOUND));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour is given here as its index plus 1, so that index 0 is not taken for no
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = MAIN_WINDOW_CLASS;

    // Without settings the window is centred for a size of 600 by 650: on a 1920 by 1080 desktop x
    // is 660 and y is 215.
    if (!read_settings()) {
        RECT desktop;
        GetWindowRect(GetDesktopWindow(), &desktop);
        windowGeometry.x = (desktop.right - 600) / 2;
        windowGeometry.y = (desktop.bottom - 650) / 2;
    }

    if (commandLine != nullptr && commandLine[0] != '\0') {
        // The whole command line counts as one file name, so spaces need no quotes, and at most
        // searchPathLimit bytes of it are kept.
        std::string name(commandLine, strnlen(commandLine, searchPathLimit));
        if (name[0] == '"') {
            // Drops the first and last characters: "a b.txt" with its quotes has 9, and the 7
            // between them remain. A lone quote gives an empty name, because size() - 2 would wrap
            // around.
            name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
        }
        startupPatternFile = name;
    }

    if (!RegisterClassExA(&windowClass)) {
        MessageBoxA(nullptr, "Window Registration Failed!", "Error!", MB_ICONWARNING | MB_OK);
        return 0;
    }
    HWND window = CreateWindowExA(0, MAIN_WINDOW_CLASS, idleTitle, WS_OVERLAPPEDWINDOW,
                                  windowGeometry.x, windowGeometry.y, windowGeometry.width,
                                  windowGeometry.height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        MessageBoxA(nullptr, "Window Creation Failed!", "Error!", MB_ICONWARNING | MB_OK);
        return 0;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    // GetMessage returns -1 on an error, which a plain test for nonzero would take for a message.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
