// about.cpp: the About box, a dialog from the resources that paints the program's picture.
#include "shell/about.h"

#include "shell/resource_ids.h"

namespace {

// Shows a modal dialog from the resources and paints a bitmap in it. The call that opens it
// returns only after the dialog procedure calls EndDialog, which both OK and closing the window
// lead to. The bitmap is loaded anew for each paint and released before the paint ends.
HINSTANCE instance_of(HWND window) {
    return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE));
}

INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_PAINT: {
            HBITMAP picture = LoadBitmapA(instance_of(dialog), MAKEINTRESOURCEA(IDB_ABOUT_PICTURE));
            if (picture == nullptr) {
                MessageBoxA(nullptr, "Could not load IDB_HISTORY!", "Error",
                            MB_OK | MB_ICONWARNING);
            }
            PAINTSTRUCT paint;
            // Runs even without a picture: BeginPaint marks the area as painted, and without it
            // Windows would keep sending WM_PAINT.
            HDC dc = BeginPaint(dialog, &paint);
            if (picture != nullptr) {
                HDC memory = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(memory, picture);
                BitBlt(dc, 10, 10, 110, 110, memory, 0, 0, SRCCOPY);
                // The old bitmap goes back in first, since DeleteObject fails on a bitmap still
                // selected into a device context.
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

}  // namespace

void show_about_box(HWND owner) {
    DialogBoxParamA(instance_of(owner), MAKEINTRESOURCEA(IDD_ABOUT), owner, about_dialog_proc, 0);
}
