// files.cpp: opening plain files and telling files apart on Windows.
#include <windows.h>
// After windows.h, which it needs:
#include <fcntl.h>
#include <io.h>

#include "base/os.h"

// Keeps Win32 handles behind small structures and C streams, so that callers open, read, create
// and compare files without Windows types. A PlainFile carries its handle as an integer from
// open_plain_file through read_plain_file to close_plain_file, and -1 there means closed. The two
// create functions give out a FILE stream instead, and seek_file moves within such a stream. Both
// identity functions end in handle_identity, one starting from a path and the other from a file
// already open.
bool open_plain_file(const std::string& path, PlainFile& file) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder cannot be opened.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size;
    // Pipes and devices can also be opened by name, so the type is checked before the size is
    // asked for. `file` is not filled in yet, so the handle has to be closed here.
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
        CloseHandle(handle);
        return false;
    }
    file.handle = reinterpret_cast<std::intptr_t>(handle);
    file.size = size.QuadPart > 0 ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    file.offset = 0;
    return true;
}

// Reads on from the handle's own position and leaves file.offset alone. A request for 3 GiB brings
// at most 0x40000000 bytes, 1 GiB, so a caller that wants more must call again.
std::ptrdiff_t read_plain_file(PlainFile& file, void* buffer, std::size_t size) {
    // ReadFile takes at most a DWORD of bytes at a time.
    const DWORD asked = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with no bytes, so the result is 0 there and -1 only
    // on failure.
    if (!ReadFile(reinterpret_cast<HANDLE>(file.handle), buffer, asked, &got, nullptr)) {
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

void close_plain_file(PlainFile& file) {
    // The -1 set below makes a second call do nothing, instead of closing a handle value that
    // Windows may have given out again.
    if (file.handle != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(file.handle));
        file.handle = -1;
    }
}

std::FILE* create_text_file(const std::string& path, bool* plainFile, bool) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file != nullptr && plainFile != nullptr) {
        // The stream keeps owning this handle, so it must not be closed here.
        const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
        *plainFile = GetFileType(handle) == FILE_TYPE_DISK;
    }
    return file;
}

std::FILE* create_new_file(const std::string& path) {
    // CREATE_NEW fails where anything has the name already.
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    // On success the descriptor owns the handle, and later the stream owns the descriptor. That is
    // why each failure below closes a different thing, and just one.
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        _close(fd);
    }
    return file;
}

namespace {

bool handle_identity(HANDLE handle, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(handle, &information) == 0) {
        return false;
    }
    identity.device = information.dwVolumeSerialNumber;
    // The high half is widened before the shift, which would otherwise not fit in 32 bits: high 1
    // and low 2 give 0x100000002.
    identity.file =
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    return true;
}

}  // namespace

bool seek_file(std::FILE* file, std::int64_t offset) {
    return _fseeki64(file, offset, SEEK_SET) == 0;
}

bool file_identity(const std::string& path, FileIdentity& identity) {
    // Access 0 asks for the file's attributes only, not its contents, and the backup flag lets a
    // folder be identified as well.
    HANDLE handle =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool known = handle_identity(handle, identity);
    CloseHandle(handle);
    return known;
}

bool plain_file_identity(const PlainFile& file, FileIdentity& identity) {
    return handle_identity(reinterpret_cast<HANDLE>(file.handle), identity);
}
