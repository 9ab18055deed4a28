// commands.cpp: what the buttons, checkboxes, the percentage list and dropped files do.
#include "shell/commands.h"

#include <shlobj.h>

#include <utility>

#include "base/limits.h"
#include "base/options.h"
#include "search/begin_search.h"
#include "search/run_control.h"
#include "shell/about.h"
#include "shell/controls.h"
#include "shell/frontend.h"
#include "shell/output_pane.h"
#include "shell/resource_ids.h"
#include "shell/text_files.h"

namespace {

// Turns button clicks, list choices and dropped files into changes of the options, the text boxes
// and the search. The running flag guards nearly every path: while it is set, commands that would
// alter the input or the output do nothing, and only Stop and About act as usual. A new search
// gets its own request, filled from the window and the current options, so the worker does not
// depend on the controls.
bool running() { return runControl.running != 0; }

void show_error(HWND window, const char* text) {
    MessageBoxA(window, text, "Error", MB_OK | MB_ICONINFORMATION);
}

void begin_search_command(HWND window) {
    if (running()) {
        return;
    }
    // The extra byte holds the terminating null; GetWindowTextA cuts a longer path to
    // searchPathLimit characters.
    char folder[searchPathLimit + 1] = "";
    GetWindowTextA(GetDlgItem(window, IDC_SEARCH_PATH), folder, sizeof folder);
    // The pattern box is read whole, through the same line source as the command line's text.
    const std::string pattern = window_text(GetDlgItem(window, IDC_PATTERN));
    mainFrontend.searchPath = folder;
    RunRequest request;
    request.frontend = &mainFrontend;
    request.folder = folder;
    request.options = searchOptions;
    request.resultsPath = executable_folder() + "output.html";
    request.tileFolder = executable_folder();
    // The request is moved away here, so nothing below may read it; what happened is known from
    // the outcome alone.
    const BeginOutcome outcome = begin_search(std::move(request), pattern);
    switch (outcome.result) {
        case beginStarted:
            start_output_timer(window);
            break;
        // Busy is passed over in silence, just as a click during a run is at the top of this
        // function.
        case beginBusy:
            break;
        case beginInputError:
        case beginInvalidMoveString:
        case beginWorkerFailed:
            show_error(window, outcome.message.c_str());
            break;
    }
}

void browse_command(HWND window) {
    if (running()) {
        return;
    }
    BROWSEINFOA browse = {};
    browse.hwndOwner = window;
    browse.lpszTitle = "Choose a Sokoban level collections folder";
    LPITEMIDLIST item = SHBrowseForFolderA(&browse);
    // Null when the user cancels: the folder in the box stays as it was.
    if (item == nullptr) {
        return;
    }
    char path[MAX_PATH] = "";
    // The conversion fails for a shell item that is no file system folder, and the old path is
    // then kept.
    if (SHGetPathFromIDListA(item, path) && path[0] != '\0') {
        mainFrontend.searchPath = path;
        SendDlgItemMessageA(window, IDC_SEARCH_PATH, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path));
    }
    // The shell allocated the item list and the caller must free it, whether or not it gave a
    // path.
    CoTaskMemFree(item);
}

void checkbox_command(HWND window, int id, int32_t& option) {
    if (running()) {
        return;
    }
    HWND box = GetDlgItem(window, id);
    // The new value follows from the mark in the box, not from the option's old value, so the two
    // agree after each click even if they differed before.
    if (SendMessageA(box, BM_GETCHECK, 0, 0) == BST_UNCHECKED) {
        SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
        option = 1;
    } else {
        SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
        option = 0;
    }
}

void percentage_command(HWND window, int notification) {
    HWND list = GetDlgItem(window, IDC_PERCENTAGE);
    if (running()) {
        // The list counts down from 100 at index 0, so a stored 85 selects index 15. Selecting it
        // again undoes a choice made during a run, and CB_SETCURSEL sends no CBN_SELCHANGE that
        // would lead back here.
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(100 - searchOptions.MatchPercentage),
                     0);
        return;
    }
    if (notification == CBN_SELCHANGE) {
        const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
        // CB_ERR means that nothing is selected; the percentage then stays unchanged.
        if (index != CB_ERR) {
            searchOptions.MatchPercentage = 100 - static_cast<int32_t>(index);
        }
    }
}

}  // namespace

void handle_command(HWND window, WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    const int notification = HIWORD(wParam);
    switch (id) {
        case IDC_BEGIN_SEARCH:
            begin_search_command(window);
            break;
        case IDC_STOP_SEARCH:
            stop_search();
            break;
        case IDC_ABOUT:
            show_about_box(window);
            break;
        case IDC_CLEAR_OUTPUT:
            if (!running()) {
                flush_output_now(window);
                clear_control(GetDlgItem(window, IDC_OUTPUT));
            }
            break;
        case IDC_SAVE_OUTPUT:
            if (!running()) {
                flush_output_now(window);
                save_output_dialog(window);
            }
            break;
        case IDC_OPEN_PATTERN:
            if (!running()) {
                open_pattern_dialog(window);
            }
            break;
        case IDC_CLEAR_PATTERN:
            if (!running()) {
                clear_control(GetDlgItem(window, IDC_PATTERN));
            }
            break;
        case IDC_BROWSE:
            browse_command(window);
            break;
        case IDC_PERCENTAGE:
            percentage_command(window, notification);
            break;
        default:
            // An id without a case above is tried as a checkbox; a null pointer means it is none,
            // and the message is ignored.
            if (int32_t* option = checkbox_option(id)) {
                checkbox_command(window, id, *option);
            }
            break;
    }
}

void handle_dropped_files(HWND window, HDROP drop) {
    if (!running()) {
        char path[MAX_PATH] = "";
        // Index 0 takes the first file; others dropped with it are ignored.
        DragQueryFileA(drop, 0, path, sizeof path);
        HWND pattern = GetDlgItem(window, IDC_PATTERN);
        clear_control(pattern);
        load_text_file_into(pattern, path);
    }
    // Outside the test on purpose: the memory of the drop must be released even when a run makes
    // the files be ignored.
    DragFinish(drop);
}
