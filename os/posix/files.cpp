// files.cpp: opening plain files without waiting on them, and telling files apart, on a POSIX
// system.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/os.h"

namespace {

// Wraps the descriptor in a stream; null (and the descriptor closed) when it cannot be.
std::FILE* stream_of(int fd, const char* mode) {
    std::FILE* file = fdopen(fd, mode);
    if (file == nullptr) {
        close(fd);
    }
    return file;
}

void take_identity(const struct stat& status, FileIdentity& identity) {
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.file = static_cast<std::uint64_t>(status.st_ino);
}

}  // namespace

bool open_plain_file(const std::string& path, PlainFile& file) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return false;
    }
    // Reads of a plain file never wait, with or without O_NONBLOCK: the flag stays.
    file.handle = fd;
    file.size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    file.offset = 0;
    take_identity(status, file.identity);
    return true;
}

std::ptrdiff_t read_plain_file(PlainFile& file, void* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = read(static_cast<int>(file.handle), buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got < 0 ? -1 : static_cast<std::ptrdiff_t>(got);
        }
    }
}

void close_plain_file(PlainFile& file) {
    if (file.handle >= 0) {
        close(static_cast<int>(file.handle));
        file.handle = -1;
    }
}

std::FILE* create_text_file(const std::string& path, bool* plainFile, bool noFollow) {
    const int fd = open(path.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                            (noFollow ? O_NOFOLLOW : 0),
                        0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat status;
    if (plainFile != nullptr) {
        *plainFile = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    }
    // A named pipe or a device is written with waits, as any program writes it.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return stream_of(fd, "w");
}

std::FILE* create_new_file(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return fd < 0 ? nullptr : stream_of(fd, "wb");
}

bool seek_file(std::FILE* file, std::int64_t offset) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

bool file_identity(const std::string& path, FileIdentity& identity) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return false;
    }
    take_identity(status, identity);
    return true;
}

bool plain_file_identity(const PlainFile& file, FileIdentity& identity) {
    // The fstat of the open gave it.
    identity = file.identity;
    return true;
}
