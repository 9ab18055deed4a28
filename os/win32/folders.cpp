// folders.cpp: listing folders and naming paths on Windows.
#include <windows.h>

#include <string>

#include "base/os.h"

// Asks Windows about folders and paths and gives the answers as strings, flags and FolderEntry
// records. list_folder appends to what `entries` already holds, and the names it adds carry no
// folder part. The other functions keep no state and can be called in any order.
bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries) {
    WIN32_FIND_DATAA entry;
    HANDLE listing = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) {
        return false;
    }
    do {
        entries.push_back(
            {entry.cFileName, (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(listing, &entry));
    FindClose(listing);
    return true;
}

bool is_folder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all its bits set, so without the first test a missing path would
    // pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool create_folder(const std::string& path) {
    if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    // ERROR_ALREADY_EXISTS is also given when a plain file has the name, so what is there now is
    // looked at. A junction or symbolic link is refused too.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

std::string executable_folder() {
    char path[2048];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path too long for the buffer gives a length equal to its size, 2048, which is treated like
    // the failure value 0.
    std::string folder(path, length < sizeof path ? length : 0);
    const std::size_t separator = folder.rfind('\\');
    // The separator is kept: C:\tools\app.exe gives C:\tools\, ready for a file name to be added.
    return separator == std::string::npos ? std::string() : folder.substr(0, separator + 1);
}

char path_separator() { return '\\'; }

// MAX_PATH counts the closing NUL, so 260 leaves 259 characters.
std::size_t max_path_length() { return MAX_PATH - 1; }
