// controls.cpp: the table of the main window's child controls, each with its placement rule,
// what a new window size does to it and the option it toggles, and the layout they follow.
#include "shell/controls.h"

#include <cstdio>
#include <cstring>

#include "base/options.h"
#include "shell/resource_ids.h"

namespace {

// The places that change with the window's size.
struct Layout {
    int column, listX, labelX, browseX, pathWidth, outputWidth;
    int aboutY, stopY, beginY, outputY, outputHeight, outputLabelY, patternHeight;
};

// Turns a window size into places, width and height each on their own: up to a threshold the
// places are fixed, and larger sizes spread them out. The sizes are those of the whole window,
// title bar and borders included, as on_size measures them.
Layout layout_for(int width, int height) {
    Layout l;
    // The fixed values are what the formulas below give for a width of 600, for example 600 - 180
    // = 420 for column, so nothing jumps when the width passes it.
    if (width <= 600) {
        l.column = 420;
        l.listX = 515;
        l.labelX = 430;
        l.browseX = 270;
        l.pathWidth = 160;
        l.outputWidth = 380;
    } else {
        // The boxes take up the extra width. The path box starts at 100 and so ends at width -
        // 340, 10 pixels before Browse... at width - 330; a change to one needs the other.
        l.column = width - 180;
        l.listX = width - 85;
        l.labelX = width - 170;
        l.browseX = width - 330;
        l.pathWidth = width - 440;
        l.outputWidth = width - 220;
    }
    if (height <= 740) {
        l.aboutY = 650;
        l.stopY = 600;
        l.beginY = 535;
        l.outputY = 310;
        l.outputHeight = 280;
        l.outputLabelY = 283;
        l.patternHeight = 200;
    } else {
        // Subtracting c, half the height above 640, gives the pattern box and the output box half
        // of each added pixel. At a height of 840, c is 100: the pattern box runs from 70 to 370,
        // the output label is at 383, and the output box runs from 410 to 790.
        const int c = (height - 640) / 2;
        l.aboutY = height - 85;
        l.stopY = height - 135;
        l.beginY = height - 200;
        l.outputY = height - 330 - c;
        l.outputHeight = height - 360 - c;
        l.outputLabelY = height - 357 - c;
        l.patternHeight = height - 440 - c;
    }
    return l;
}

// One coordinate or size of a control: a fixed number of pixels, or a value of the layout.
struct Measure {
    int pixels;
    // When set, this names the Layout field to read and pixels is ignored. A pointer to member
    // lets the constant table refer to a field before any Layout exists.
    int Layout::*fromLayout;
};

constexpr Measure px(int pixels) { return {pixels, nullptr}; }

constexpr Measure of(int Layout::*value) { return {0, value}; }

// Where a control goes: left, top, width and height.
struct Placement {
    Measure x, y, width, height;
};

// What a new window size does to a control: nothing, or one of these SetWindowPos flags.
constexpr UINT stays = 0;
// Each of these flag sets has SWP_NOZORDER because place_controls passes null as the window to
// insert after, which means the top: without the flag a resize would reorder the controls and with
// them the tab order.
constexpr UINT moves = SWP_NOSIZE | SWP_NOZORDER;
constexpr UINT movesShown = SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW;
constexpr UINT resizesShown = SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW;
constexpr UINT followsShown = SWP_NOZORDER | SWP_SHOWWINDOW;

struct ControlSpec {
    const char* className;
    const char* text;
    DWORD style;
    DWORD exStyle;
    // The two fixed labels share IDC_LABEL, which works because they stay in place. A row that
    // moves needs an id of its own, since place_controls finds its control by id and GetDlgItem
    // returns just one match.
    int id;
    Placement place;
    UINT onResize;
    // The option a checkbox toggles; null for the other controls.
    int32_t SearchOptions::*option;
};

constexpr DWORD paneStyle =
    WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
constexpr Measure checkboxWidth = px(140);
constexpr Measure checkboxHeight = px(17);

// The child controls in the order of creation, which is their tab order: class, text, style,
// extended style, id; left, top, width, height; what a new window size does; the option.
// clang-format off
const ControlSpec controlSpecs[] = {
    {"STATIC", "Search Path:", SS_LEFTNOWORDWRAP, 0, IDC_LABEL,
     {px(10), px(15), px(160), px(30)}, stays, nullptr},
    {"STATIC", "XSB Pattern:", SS_LEFTNOWORDWRAP, 0, IDC_LABEL,
     {px(10), px(45), px(90), px(30)}, stays, nullptr},
    {"STATIC", "Output:", SS_LEFTNOWORDWRAP, 0, IDC_OUTPUT_LABEL,
     {px(10), of(&Layout::outputLabelY), px(200), px(30)}, movesShown, nullptr},
    {"EDIT", "", paneStyle, WS_EX_CLIENTEDGE, IDC_OUTPUT,
     {px(10), of(&Layout::outputY), of(&Layout::outputWidth), of(&Layout::outputHeight)},
     followsShown, nullptr},
    {"EDIT", "", paneStyle, WS_EX_CLIENTEDGE, IDC_PATTERN,
     {px(10), px(70), of(&Layout::outputWidth), of(&Layout::patternHeight)}, resizesShown,
     nullptr},
    {"EDIT", "", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, IDC_SEARCH_PATH,
     {px(100), px(12), of(&Layout::pathWidth), px(26)}, resizesShown, nullptr},
    {"BUTTON", "Begin Search", BS_PUSHBUTTON, 0, IDC_BEGIN_SEARCH,
     {of(&Layout::column), of(&Layout::beginY), px(150), px(45)}, moves, nullptr},
    {"BUTTON", "Stop Search", BS_PUSHBUTTON, 0, IDC_STOP_SEARCH,
     {of(&Layout::column), of(&Layout::stopY), px(150), px(30)}, moves, nullptr},
    {"BUTTON", "About...", BS_PUSHBUTTON, 0, IDC_ABOUT,
     {of(&Layout::column), of(&Layout::aboutY), px(150), px(30)}, moves, nullptr},
    {"BUTTON", "Clear Output", BS_PUSHBUTTON, 0, IDC_CLEAR_OUTPUT,
     {of(&Layout::column), px(480), px(150), px(30)}, movesShown, nullptr},
    {"BUTTON", "Save Output...", BS_PUSHBUTTON, 0, IDC_SAVE_OUTPUT,
     {of(&Layout::column), px(430), px(150), px(30)}, movesShown, nullptr},
    {"BUTTON", "Open Pattern...", BS_PUSHBUTTON, 0, IDC_OPEN_PATTERN,
     {of(&Layout::column), px(330), px(150), px(30)}, movesShown, nullptr},
    {"BUTTON", "Clear Pattern", BS_PUSHBUTTON, 0, IDC_CLEAR_PATTERN,
     {of(&Layout::column), px(380), px(150), px(30)}, movesShown, nullptr},
    {"BUTTON", "Browse...", BS_PUSHBUTTON, 0, IDC_BROWSE,
     {of(&Layout::browseX), px(10), px(120), px(30)}, movesShown, nullptr},
    {"STATIC", "matching %:", SS_LEFTNOWORDWRAP, 0, IDC_PERCENTAGE_LABEL,
     {of(&Layout::labelX), px(195), px(80), px(30)}, moves, nullptr},
    {"COMBOBOX", nullptr, WS_VSCROLL | CBS_DROPDOWNLIST, 0, IDC_PERCENTAGE,
     {of(&Layout::listX), px(190), px(50), px(210)}, movesShown, nullptr},
    {"BUTTON", "add wall to pattern", BS_CHECKBOX, 0, IDC_ADD_WALL,
     {of(&Layout::column), px(10), checkboxWidth, checkboxHeight}, movesShown,
     &SearchOptions::AddWall},
    {"BUTTON", "ignore spaces", BS_CHECKBOX, 0, IDC_IGNORE_SPACE,
     {of(&Layout::column), px(40), checkboxWidth, checkboxHeight}, movesShown,
     &SearchOptions::IgnoreSpace},
    {"BUTTON", "don't show invalid", BS_CHECKBOX, 0, IDC_IGNORE_INVALID,
     {of(&Layout::column), px(70), checkboxWidth, checkboxHeight}, movesShown,
     &SearchOptions::IgnoreInvalid},
    {"BUTTON", "stop on first match", BS_CHECKBOX, 0, IDC_FIRST_MATCH,
     {of(&Layout::column), px(100), checkboxWidth, checkboxHeight}, movesShown,
     &SearchOptions::FirstMatch},
    {"BUTTON", "threshold search", BS_CHECKBOX, 0, IDC_THRESHOLD,
     {of(&Layout::column), px(130), checkboxWidth, checkboxHeight}, movesShown,
     &SearchOptions::Threshold},
    {"BUTTON", "show debug info", BS_CHECKBOX, 0, IDC_DEBUG,
     {of(&Layout::column), px(160), checkboxWidth, checkboxHeight}, movesShown,
     &SearchOptions::Debug},
    {"BUTTON", "view HTML", BS_CHECKBOX, 0, IDC_HTML,
     {of(&Layout::column), px(230), checkboxWidth, checkboxHeight}, movesShown,
     &SearchOptions::HTML},
    {"BUTTON", "LURD: match only", BS_CHECKBOX, 0, IDC_LURD_MATCH,
     {of(&Layout::column), px(255), checkboxWidth, checkboxHeight}, movesShown,
     &SearchOptions::LurdMatch},
    {"BUTTON", "normalized compare", BS_CHECKBOX, 0, IDC_NORMALIZE,
     {of(&Layout::column), px(280), px(160), checkboxHeight}, movesShown,
     &SearchOptions::Normalize},
};
// clang-format on

int value_of(const Measure& measure, const Layout& layout) {
    return measure.fromLayout != nullptr ? layout.*measure.fromLayout : measure.pixels;
}

// The place of a control as SetWindowPos and CreateWindowEx take it: left, top, width, height.
RECT place_of(const ControlSpec& row, const Layout& layout) {
    const Placement& p = row.place;
    // The right and bottom fields carry a width and a height, not edges: for Begin Search in a
    // window 600 pixels wide, right is 150, not 570.
    return {value_of(p.x, layout), value_of(p.y, layout), value_of(p.width, layout),
            value_of(p.height, layout)};
}

void fill_percentage_list(HWND list) {
    ShowWindow(list, SW_SHOWNORMAL);
    SendMessageA(list, CB_INITSTORAGE, 10, 1000);
    // Counting down puts each percentage at index 100 - percentage, which the selection below
    // relies on. CBS_SORT in the list's style would order the items as text and break that.
    for (int percentage = 100; percentage >= 1; percentage--) {
        char text[11];
        std::snprintf(text, sizeof text, "%d", percentage);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // A MatchPercentage of 80 selects index 20. A value outside 1 to 100 matches no item and
    // leaves the list without a selection.
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(100 - searchOptions.MatchPercentage), 0);
}

}  // namespace

void create_controls(HWND window, HINSTANCE instance, HFONT editFont, int width, int height) {
    const Layout layout = layout_for(width, height);
    for (const ControlSpec& row : controlSpecs) {
        const RECT place = place_of(row, layout);
        HWND control = CreateWindowExA(
            row.exStyle, row.className, row.text, WS_CHILD | WS_VISIBLE | row.style, place.left,
            place.top, place.right, place.bottom, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance, nullptr);
        // Only a missing output box is reported; another control that fails is left out silently
        // and the loop goes on with the next.
        if (row.id == IDC_OUTPUT && control == nullptr) {
            MessageBoxA(window, "Could not create edit box.", "Error", MB_OK | MB_ICONERROR);
        }
        if (control == nullptr) {
            continue;
        }
        if (std::strcmp(row.className, "EDIT") == 0) {
            // The control uses the font without taking it over, so editFont must live as long as
            // the edit boxes.
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(editFont), FALSE);
            if (row.id == IDC_OUTPUT) {
                // By default a multi-line edit box stops taking inserted text at about 30,000
                // characters, which a long run can exceed.
                SendMessageA(control, EM_SETLIMITTEXT, 900000000, 0);
            }
        }
        if (row.id == IDC_PERCENTAGE) {
            fill_percentage_list(control);
        }
        // The null test comes first because reading through a null member pointer is undefined.
        if (row.option != nullptr && searchOptions.*row.option != 0) {
            SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
        }
    }
}

void place_controls(HWND window, int width, int height) {
    const Layout layout = layout_for(width, height);
    for (const ControlSpec& row : controlSpecs) {
        // Rows that stay are skipped, not passed on with their 0: without flags SetWindowPos would
        // apply the position, the size and the z-order.
        if (row.onResize != stays) {
            const RECT place = place_of(row, layout);
            SetWindowPos(GetDlgItem(window, row.id), nullptr, place.left, place.top, place.right,
                         place.bottom, row.onResize);
        }
    }
}

int32_t* checkbox_option(int id) {
    for (const ControlSpec& row : controlSpecs) {
        if (row.id == id && row.option != nullptr) {
            // The pointer leads straight into searchOptions, so a write through it changes the
            // option at once, but not the mark shown on the checkbox.
            return &(searchOptions.*row.option);
        }
    }
    return nullptr;
}
