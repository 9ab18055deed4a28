// pane_append_benchmark.cpp: how long an edit box of the output pane's styles takes to take
// 1 MB of report text at its end, by the size of the pieces it comes in, with and without its
// redraw held off; and what one piece costs as the text grows. Its figures chose the output
// pane's batch sizes (shell/output_pane.h). Run under Wine on a display:
//   cmake/wine-run.sh build/windows/tests/pane_append_benchmark.exe
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/window/window_driver.h"

namespace {

constexpr DWORD paneStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                            ES_AUTOVSCROLL | ES_AUTOHSCROLL;

// Text shaped like the pane's: match reports with their level rows.
std::string report_text(std::size_t size) {
    const std::string report =
        "\r\nmatchedCount = 2\r\nMatched 100.00%.\r\nWe have a matched level from line number 1 "
        "to 3 in the file\r\n\"Z:\\tmp\\levels\\big.txt\"\r\n(Level 1 in the file.)\r\n"
        "#####################\r\n#@ $.               #\r\n#####################\r\n\r\n";
    std::string text;
    while (text.size() < size) {
        text += report;
    }
    text.resize(size);
    return text;
}

struct Pane {
    HWND window;
    HWND edit;
};

Pane make_pane() {
    HWND window = CreateWindowExA(0, "STATIC", "pane benchmark", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  10, 10, 600, 650, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", paneStyle, 10, 310, 380, 280, window,
                                nullptr, nullptr, nullptr);
    HFONT font =
        CreateFontA(16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FF_SWISS | DEFAULT_PITCH, "Courier New");
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(edit, EM_SETLIMITTEXT, 900000000, 0);
    return {window, edit};
}

// Lets the pane paint what it was asked to, as the window thread's message loop would.
void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

void append(HWND edit, const char* text, bool holdRedraw) {
    if (holdRedraw) {
        SendMessageA(edit, WM_SETREDRAW, FALSE, 0);
    }
    const int length = GetWindowTextLengthA(edit);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    if (holdRedraw) {
        SendMessageA(edit, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(edit, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
    }
    pump();
}

// Seconds to append `total` bytes in pieces of `piece` bytes to an empty pane.
double time_appends(std::size_t total, std::size_t piece, bool holdRedraw) {
    const Pane pane = make_pane();
    pump();
    const std::string text = report_text(piece);
    const double start = seconds_now();
    for (std::size_t done = 0; done < total; done += piece) {
        append(pane.edit, text.c_str(), holdRedraw);
    }
    const double seconds = seconds_now() - start;
    DestroyWindow(pane.window);
    pump();
    return seconds;
}

}  // namespace

int main() {
    const std::size_t megabyte = 1 << 20;
    std::printf("1 MB appended in pieces of PIECE bytes, seconds (redraw on / held off):\n");
    for (std::size_t piece : {1048576u, 262144u, 65536u, 16384u}) {
        const double held = time_appends(megabyte, piece, true);
        const double shown = time_appends(megabyte, piece, false);
        std::printf("  %8zu  %7.2f  %7.2f\n", piece, shown, held);
        std::fflush(stdout);
    }
    std::printf("One 256 KB piece, held off, at the end of a pane already holding some text:\n");
    const Pane pane = make_pane();
    const std::string piece = report_text(256 * 1024);
    for (int round = 0; round < 5; ++round) {
        const int held = GetWindowTextLengthA(pane.edit);
        const double start = seconds_now();
        append(pane.edit, piece.c_str(), true);
        std::printf("  after %5.2f MB: %.3f s\n", held / 1048576.0, seconds_now() - start);
        std::fflush(stdout);
        for (int i = 0; i < 8; ++i) {
            append(pane.edit, piece.c_str(), true);
        }
    }
    DestroyWindow(pane.window);
    return 0;
}
