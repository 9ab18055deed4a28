// text_files.cpp: loading a text file into an edit box and saving an edit box to a file,
// unchanged, and the Open and Save dialogs in front of them.
#include "shell/text_files.h"

#include <commdlg.h>

#include "shell/resource_ids.h"

namespace {

// Each shown name and its pattern end in a NUL; the literal's own terminator, after the last one,
// makes the double NUL that ends the list.
const char fileFilter[] = "Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";

// Fills the dialog record both dialogs use; only the flags differ.
void prepare_dialog(OPENFILENAMEA& dialog, HWND owner, char* fileName, DWORD flags) {
    // Both callers pass an uninitialized local, so the fields not set below must be zeroed here.
    ZeroMemory(&dialog, sizeof dialog);
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = fileFilter;
    dialog.nFilterIndex = 1;
    // Read and written by the dialog: the empty string preselects no name, and the chosen path
    // comes back in it, so the caller's buffer must hold MAX_PATH characters.
    dialog.lpstrFile = fileName;
    dialog.nMaxFile = MAX_PATH;
    dialog.Flags = flags;
    dialog.lpstrDefExt = "txt";
}

}  // namespace

int load_text_file_into(HWND control, const char* path) {
    // Sharing only reads makes the open fail while another program has the file open for writing.
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) {
        CloseHandle(file);
        return 0;
    }
    // One byte more for the terminator; an empty file thus gets a one-byte buffer and empties the
    // control.
    char* text = static_cast<char*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(size) + 1));
    if (text == nullptr) {
        CloseHandle(file);
        return 0;
    }
    DWORD read = 0;
    int result = 0;
    if (ReadFile(file, text, size, &read, nullptr)) {
        text[read] = '\0';
        result = SetWindowTextA(control, text) ? 1 : 0;
    }
    GlobalFree(text);
    CloseHandle(file);
    return result;
}

int save_control_text_to_file(HWND control, const char* path) {
    HANDLE file =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    // This length can exceed the real text, so it only sizes the buffer; the count copied below
    // decides what is written.
    const int length = GetWindowTextLengthA(control);
    if (length == 0) {
        CloseHandle(file);
        return 0;
    }
    char* text = static_cast<char*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(length) + 1));
    if (text == nullptr) {
        CloseHandle(file);
        return 0;
    }
    int result = 0;
    // The size passed includes the terminator, the count returned does not: five characters need a
    // buffer of six, and five bytes reach the file.
    const int copied = GetWindowTextA(control, text, length + 1);
    DWORD written = 0;
    if (copied > 0 && WriteFile(file, text, static_cast<DWORD>(copied), &written, nullptr) &&
        written == static_cast<DWORD>(copied)) {
        result = 1;
    }
    GlobalFree(text);
    CloseHandle(file);
    return result;
}

void open_pattern_dialog(HWND window) {
    char fileName[MAX_PATH] = "";
    OPENFILENAMEA dialog;
    prepare_dialog(dialog, window, fileName, OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    // False on cancel too, which leaves the pattern box as it was.
    if (GetOpenFileNameA(&dialog)) {
        load_text_file_into(GetDlgItem(window, IDC_PATTERN), fileName);
    }
}

void save_output_dialog(HWND window) {
    char fileName[MAX_PATH] = "";
    OPENFILENAMEA dialog;
    prepare_dialog(dialog, window, fileName,
                   OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
    // The dialog has already asked about replacing an existing file, which the save then
    // overwrites.
    if (GetSaveFileNameA(&dialog)) {
        save_control_text_to_file(GetDlgItem(window, IDC_OUTPUT), fileName);
    }
}
