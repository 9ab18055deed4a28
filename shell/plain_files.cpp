// plain_files.cpp: opening plain files and telling files apart on Windows. The window uses
// them, and so does the recording platform of the tests built for Windows.
#include <windows.h>
// After windows.h, which it needs:
#include <io.h>

#include "base/platform.h"

bool open_plain_file(const std::string& path, PlainFile& file) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return false;
    }
    file.handle = reinterpret_cast<std::intptr_t>(handle);
    file.size = size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    file.offset = 0;
    return true;
}

std::size_t read_plain_file(PlainFile& file, void* buffer, std::size_t size) {
    const HANDLE handle = reinterpret_cast<HANDLE>(file.handle);
    unsigned char* const bytes = static_cast<unsigned char*>(buffer);
    std::size_t count = 0;
    while (count < size) {
        // ReadFile takes at most a DWORD of bytes at a time.
        const std::size_t left = size - count;
        const DWORD asked = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD got = 0;
        if (!ReadFile(handle, bytes + count, asked, &got, nullptr) || got == 0) {
            break;
        }
        count += got;
        file.offset += got;
        // A short read that reaches the length the file had when it was opened has met its end.
        if (count < size && file.size > 0 && file.offset >= file.size) {
            break;
        }
    }
    return count;
}

void close_plain_file(PlainFile& file) {
    if (file.handle != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(file.handle));
        file.handle = -1;
    }
}

std::FILE* create_text_file(const std::string& path, bool* plainFile) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file != nullptr) {
        const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
        *plainFile = GetFileType(handle) == FILE_TYPE_DISK;
    }
    return file;
}

bool file_identity(const std::string& path, FileIdentity& identity) {
    HANDLE handle =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information;
    const bool known = GetFileInformationByHandle(handle, &information) != 0;
    CloseHandle(handle);
    if (known) {
        identity.device = information.dwVolumeSerialNumber;
        identity.file = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                        information.nFileIndexLow;
    }
    return known;
}
