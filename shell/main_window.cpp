// main_window.cpp: the program's entry, the main window with its controls and their layout,
// and the About dialog.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/limits.h"
#include "base/options.h"
#include "base/platform.h"
#include "search/run_state.h"
#include "shell/resource_ids.h"
#include "shell/shell.h"

HINSTANCE programInstance = nullptr;
WindowGeometry windowGeometry;
std::string startupPatternFile;

namespace {

const char* const windowClassName = "myWindowClass";
constexpr int minimizedPosition = -32000;

// Layout values computed from the window's size.
struct Layout {
    int column, listX, labelX, browseX, pathWidth, outputWidth;
    int aboutY, stopY, beginY, outputY, outputHeight, outputLabelY, patternHeight;
};
Layout layout;

HFONT editFont = nullptr;

struct ControlSpec {
    const char* className;
    const char* text;
    DWORD style;
    DWORD exStyle;
    int id;
};

// The child controls in the order of creation; their places come from place_of.
const ControlSpec controlSpecs[] = {
    {"STATIC", "Search Path:", SS_LEFTNOWORDWRAP, 0, IDC_LABEL},
    {"STATIC", "XSB Pattern:", SS_LEFTNOWORDWRAP, 0, IDC_LABEL},
    {"STATIC", "Output:", SS_LEFTNOWORDWRAP, 0, IDC_OUTPUT_LABEL},
    {"EDIT", "", WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
     WS_EX_CLIENTEDGE, IDC_OUTPUT},
    {"EDIT", "", WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
     WS_EX_CLIENTEDGE, IDC_PATTERN},
    {"EDIT", "", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, IDC_SEARCH_PATH},
    {"BUTTON", "Begin Search", BS_PUSHBUTTON, 0, IDC_BEGIN_SEARCH},
    {"BUTTON", "Stop Search", BS_PUSHBUTTON, 0, IDC_STOP_SEARCH},
    {"BUTTON", "About...", BS_PUSHBUTTON, 0, IDC_ABOUT},
    {"BUTTON", "Clear Output", BS_PUSHBUTTON, 0, IDC_CLEAR_OUTPUT},
    {"BUTTON", "Save Output...", BS_PUSHBUTTON, 0, IDC_SAVE_OUTPUT},
    {"BUTTON", "Open Pattern...", BS_PUSHBUTTON, 0, IDC_OPEN_PATTERN},
    {"BUTTON", "Clear Pattern", BS_PUSHBUTTON, 0, IDC_CLEAR_PATTERN},
    {"BUTTON", "Browse...", BS_PUSHBUTTON, 0, IDC_BROWSE},
    {"STATIC", "matching %:", SS_LEFTNOWORDWRAP, 0, IDC_PERCENTAGE_LABEL},
    {"COMBOBOX", nullptr, WS_VSCROLL | CBS_DROPDOWNLIST, 0, IDC_PERCENTAGE},
    {"BUTTON", "add wall to pattern", BS_CHECKBOX, 0, IDC_ADD_WALL},
    {"BUTTON", "ignore spaces", BS_CHECKBOX, 0, IDC_IGNORE_SPACE},
    {"BUTTON", "don't show invalid", BS_CHECKBOX, 0, IDC_IGNORE_INVALID},
    {"BUTTON", "stop on first match", BS_CHECKBOX, 0, IDC_FIRST_MATCH},
    {"BUTTON", "threshold search", BS_CHECKBOX, 0, IDC_THRESHOLD},
    {"BUTTON", "show debug info", BS_CHECKBOX, 0, IDC_DEBUG},
    {"BUTTON", "view HTML", BS_CHECKBOX, 0, IDC_HTML},
    {"BUTTON", "LURD: match only", BS_CHECKBOX, 0, IDC_LURD_MATCH},
    {"BUTTON", "normalized compare", BS_CHECKBOX, 0, IDC_NORMALIZE},
};

// The place and size of control `index` of controlSpecs under the current layout.
RECT place_of(int index) {
    const Layout& l = layout;
    const int c = l.column;
    static const int checkboxY[] = {10, 40, 70, 100, 130, 160, 230, 255, 280};
    switch (index) {
        case 0:
            return {10, 15, 160, 30};
        case 1:
            return {10, 45, 90, 30};
        case 2:
            return {10, l.outputLabelY, 200, 30};
        case 3:
            return {10, l.outputY, l.outputWidth, l.outputHeight};
        case 4:
            return {10, 70, l.outputWidth, l.patternHeight};
        case 5:
            return {100, 12, l.pathWidth, 26};
        case 6:
            return {c, l.beginY, 150, 45};
        case 7:
            return {c, l.stopY, 150, 30};
        case 8:
            return {c, l.aboutY, 150, 30};
        case 9:
            return {c, 480, 150, 30};
        case 10:
            return {c, 430, 150, 30};
        case 11:
            return {c, 330, 150, 30};
        case 12:
            return {c, 380, 150, 30};
        case 13:
            return {l.browseX, 10, 120, 30};
        case 14:
            return {l.labelX, 195, 80, 30};
        case 15:
            return {l.listX, 190, 50, 210};
        default:
            return {c, checkboxY[index - 16], index == 24 ? 160 : 140, 17};
    }
}

void create_controls(HWND window) {
    for (int i = 0; i < static_cast<int>(sizeof controlSpecs / sizeof controlSpecs[0]); i++) {
        const ControlSpec& row = controlSpecs[i];
        const RECT place = place_of(i);
        HWND control = CreateWindowExA(
            row.exStyle, row.className, row.text, WS_CHILD | WS_VISIBLE | row.style, place.left,
            place.top, place.right, place.bottom, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), programInstance, nullptr);
        if (row.id == IDC_OUTPUT && control == nullptr) {
            MessageBoxA(window, "Could not create edit box.", "Error", MB_OK | MB_ICONERROR);
        }
        if (std::strcmp(row.className, "EDIT") == 0 && control != nullptr) {
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(editFont), FALSE);
            if (row.id == IDC_OUTPUT) {
                SendMessageA(control, EM_SETLIMITTEXT, 900000000, 0);
            }
        }
        if (row.id == IDC_PERCENTAGE && control != nullptr) {
            ShowWindow(control, SW_SHOWNORMAL);
            SendMessageA(control, CB_INITSTORAGE, 10, 1000);
            for (int percentage = 100; percentage >= 1; percentage--) {
                char text[11];
                format_int(percentage, text, 10);
                SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            }
            SendMessageA(control, CB_SETCURSEL,
                         static_cast<WPARAM>(100 - searchOptions.MatchPercentage), 0);
        }
        const int32_t* option = checkbox_option(row.id);
        if (option != nullptr && *option != 0 && control != nullptr) {
            SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
        }
    }
}

void on_create(HWND window) {
    mainFrontend.window = window;
    layout_controls();
    editFont =
        CreateFontA(16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FF_SWISS | DEFAULT_PITCH, "Courier New");
    create_controls(window);
    if (!runState.searchPath.empty()) {
        SendDlgItemMessageA(window, IDC_SEARCH_PATH, WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(runState.searchPath.c_str()));
    }
    if (!startupPatternFile.empty()) {
        load_text_file_into(GetDlgItem(window, IDC_PATTERN), startupPatternFile.c_str());
    }
    DragAcceptFiles(window, TRUE);
}

// The controls that a new window size moves, in the order they are moved, by their row in
// controlSpecs, and how: moved only, moved and shown, resized and shown, or both and shown.
constexpr UINT moveOnly = SWP_NOSIZE | SWP_NOZORDER;
constexpr UINT moveAndShow = SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW;
constexpr UINT resizeAndShow = SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW;
constexpr UINT placeAndShow = SWP_NOZORDER | SWP_SHOWWINDOW;
struct Placement {
    int row;
    UINT flags;
};
constexpr Placement resizePlacements[] = {
    {8, moveOnly},      {7, moveOnly},      {6, moveOnly},     {14, moveOnly},    {9, moveAndShow},
    {10, moveAndShow},  {12, moveAndShow},  {11, moveAndShow}, {16, moveAndShow}, {17, moveAndShow},
    {18, moveAndShow},  {19, moveAndShow},  {20, moveAndShow}, {21, moveAndShow}, {22, moveAndShow},
    {23, moveAndShow},  {24, moveAndShow},  {15, moveAndShow}, {13, moveAndShow}, {2, moveAndShow},
    {5, resizeAndShow}, {4, resizeAndShow}, {3, placeAndShow},
};

void on_size(HWND window) {
    RECT rect;
    GetWindowRect(window, &rect);
    if (rect.left == minimizedPosition) {
        return;
    }
    windowGeometry.width = rect.right - rect.left;
    windowGeometry.height = rect.bottom - rect.top;
    layout_controls();
    for (const Placement& placement : resizePlacements) {
        const RECT place = place_of(placement.row);
        SetWindowPos(GetDlgItem(window, controlSpecs[placement.row].id), nullptr, place.left,
                     place.top, place.right, place.bottom, placement.flags);
    }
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

}  // namespace

void format_int(int value, char* buffer, int length) {
    std::snprintf(buffer, static_cast<std::size_t>(length) + 1, "%d", value);
    buffer[length] = '\0';
}

void layout_controls() {
    const int w = windowGeometry.width;
    const int h = windowGeometry.height;
    Layout& l = layout;
    if (w <= 600) {
        l.column = 420;
        l.listX = 515;
        l.labelX = 430;
        l.browseX = 270;
        l.pathWidth = 160;
        l.outputWidth = 380;
    } else {
        l.column = w - 180;
        l.listX = w - 85;
        l.labelX = w - 170;
        l.browseX = w - 330;
        l.pathWidth = w - 440;
        l.outputWidth = w - 220;
    }
    if (h <= 740) {
        l.aboutY = 650;
        l.stopY = 600;
        l.beginY = 535;
        l.outputY = 310;
        l.outputHeight = 280;
        l.outputLabelY = 283;
        l.patternHeight = 200;
    } else {
        const int c = (h - 640) / 2;
        l.aboutY = h - 85;
        l.stopY = h - 135;
        l.beginY = h - 200;
        l.outputY = h - 330 - c;
        l.outputHeight = h - 360 - c;
        l.outputLabelY = h - 357 - c;
        l.patternHeight = h - 440 - c;
    }
}

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            on_create(window);
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            write_settings();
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
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        case WM_COMMAND:
            handle_command(window, wParam, lParam);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_PAINT: {
            HBITMAP picture = LoadBitmapA(programInstance, MAKEINTRESOURCEA(IDB_ABOUT_PICTURE));
            if (picture == nullptr) {
                MessageBoxA(nullptr, "Could not load IDB_HISTORY!", "Error",
                            MB_OK | MB_ICONWARNING);
            }
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(dialog, &paint);
            if (picture != nullptr) {
                HDC memory = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(memory, picture);
                BitBlt(dc, 10, 10, 110, 110, memory, 0, 0, SRCCOPY);
                SelectObject(memory, old);
                DeleteDC(memory);
            }
            EndPaint(dialog, &paint);
            if (picture != nullptr) {
                DeleteObject(picture);
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                EndDialog(dialog, 1);
            }
            return TRUE;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    programInstance = instance;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = main_window_proc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BOXHOUND));
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BOXHOUND));
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = windowClassName;

    if (!read_settings()) {
        RECT desktop;
        GetWindowRect(GetDesktopWindow(), &desktop);
        windowGeometry.x = (desktop.right - 600) / 2;
        windowGeometry.y = (desktop.bottom - 650) / 2;
    }

    if (commandLine != nullptr && commandLine[0] != '\0') {
        std::string name(commandLine, strnlen(commandLine, searchPathLimit));
        if (name[0] == '"') {
            name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
        }
        startupPatternFile = name;
    }

    if (!RegisterClassExA(&windowClass)) {
        MessageBoxA(nullptr, "Window Registration Failed!", "Error!", MB_ICONWARNING | MB_OK);
        return 0;
    }
    HWND window = CreateWindowExA(0, windowClassName, idleTitle, WS_OVERLAPPEDWINDOW,
                                  windowGeometry.x, windowGeometry.y, windowGeometry.width,
                                  windowGeometry.height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        MessageBoxA(nullptr, "Window Creation Failed!", "Error!", MB_ICONWARNING | MB_OK);
        return 0;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

int32_t* checkbox_option(int id) {
    switch (id) {
        case IDC_ADD_WALL:
            return &searchOptions.AddWall;
        case IDC_IGNORE_SPACE:
            return &searchOptions.IgnoreSpace;
        case IDC_IGNORE_INVALID:
            return &searchOptions.IgnoreInvalid;
        case IDC_FIRST_MATCH:
            return &searchOptions.FirstMatch;
        case IDC_THRESHOLD:
            return &searchOptions.Threshold;
        case IDC_DEBUG:
            return &searchOptions.Debug;
        case IDC_HTML:
            return &searchOptions.HTML;
        case IDC_LURD_MATCH:
            return &searchOptions.LurdMatch;
        case IDC_NORMALIZE:
            return &searchOptions.Normalize;
        default:
            return nullptr;
    }
}
