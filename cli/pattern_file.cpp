// pattern_file.cpp: reads the pattern file the command line names, as the pattern box would
// hold its text.
#include "cli/pattern_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/limits.h"
#include "base/text_decoding.h"

bool read_pattern_file(const std::string& path, std::string& text, std::string& error,
                       const char* kind) {
    const bool standardInput = path == "-";
    const std::string name =
        standardInput ? "standard input" : std::string("the ") + kind + " '" + path + "'";
    // Opened without waiting, so that a named pipe with no writer cannot hold the program up.
    const int fd =
        standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    struct stat status;
    if (!standardInput && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(fd);
        error = name + " is not a regular file: give a file, or '-' for standard input";
        return false;
    }
    if (!standardInput) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }

    // Read up to the first NUL byte, and no further than the largest pattern text. UTF-16 text
    // holds NUL bytes in its characters: it is decoded first and ends at its first NUL character.
    std::string bytes;
    bool failed = false;
    bool ended = false;
    char buffer[65536];
    while (!ended) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            failed = count < 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        const bool utf16 =
            bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
        if (!utf16) {
            const std::size_t nul = bytes.find('\0');
            if (nul != std::string::npos) {
                bytes.resize(nul);
                ended = true;
            }
        }
        if (bytes.size() > maxPatternTextBytes * (utf16 ? 2 : 1)) {
            break;
        }
    }
    const int readError = errno;
    if (!standardInput) {
        close(fd);
    }
    if (failed) {
        error = "cannot read " + name + ": " + std::strerror(readError);
        return false;
    }
    text = decode_text(bytes);
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    if (text.size() > maxPatternTextBytes) {
        error = name + " is larger than any pattern can be: a pattern text holds at most " +
                std::to_string(maxPatternTextBytes) + " bytes";
        return false;
    }
    return true;
}
