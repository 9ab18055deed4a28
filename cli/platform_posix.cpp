// platform_posix.cpp: what the search needs from a POSIX system: folder listings, the
// executable's folder, the worker thread, and standard output and standard error in place of
// the output pane, the title and message boxes.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "cli/console.h"
#include "search/options.h"
#include "search/platform.h"
#include "search/search_run.h"

extern char** environ;

namespace {

std::mutex consoleMutex;
std::string currentTitle;
bool progressShown = false;
bool stderrIsTerminal = false;
bool outputClosed = false;
bool openResultsFile = false;

// Erases the progress line; the console mutex is held.
void erase_progress_locked() {
    if (progressShown) {
        std::fputs("\r\033[K", stderr);
        progressShown = false;
    }
}

void write_error_locked(const std::string& line) {
    erase_progress_locked();
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

void console_start(bool openResults) {
    static char outputBuffer[1 << 16];
    std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    stderrIsTerminal = isatty(STDERR_FILENO) != 0;
    openResultsFile = openResults;
}

void console_show_progress() {
    std::lock_guard<std::mutex> lock(consoleMutex);
    if (!stderrIsTerminal || currentTitle.empty()) {
        return;
    }
    std::string path = currentTitle;
    const std::string prefix = std::string(idleTitle) + " - ";
    if (path.compare(0, prefix.size(), prefix) == 0) {
        path = path.substr(prefix.size());
    }
    char counts[160];
    std::snprintf(counts, sizeof counts, "%lld files, %lld levels, %lld matches: ",
                  static_cast<long long>(searchProgress.filesSearched.load()),
                  static_cast<long long>(searchProgress.levelsSearched.load()),
                  static_cast<long long>(searchProgress.matchesShown.load()));
    std::string line = counts + path;
    winsize size{};
    std::size_t width = 80;
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        width = size.ws_col;
    }
    if (line.size() >= width) {
        // Keep the counts and the end of the path.
        const std::size_t keep = width > std::strlen(counts) + 4 ? width - std::strlen(counts) - 4 : 0;
        line = counts + std::string("...") + path.substr(path.size() - std::min(keep, path.size()));
        line = line.substr(0, width - 1);
    }
    std::fputs("\r\033[K", stderr);
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    progressShown = true;
}

void console_finish() {
    std::lock_guard<std::mutex> lock(consoleMutex);
    erase_progress_locked();
    std::fflush(stderr);
    if (!outputClosed) {
        std::fflush(stdout);
    }
}

bool console_output_closed() {
    std::lock_guard<std::mutex> lock(consoleMutex);
    return outputClosed;
}

void console_error(const std::string& line) {
    std::lock_guard<std::mutex> lock(consoleMutex);
    write_error_locked(line);
}

void append_output(Window, const char* text) {
    std::lock_guard<std::mutex> lock(consoleMutex);
    if (outputClosed) {
        return;
    }
    const std::size_t length = std::strlen(text);
    if (std::fwrite(text, 1, length, stdout) != length || std::ferror(stdout)) {
        // The reader went away (a closed pipe): stop writing and let the run end.
        outputClosed = true;
        searchOptions.stopRequested = 1;
    }
}

void set_window_title(Window, const char* text) {
    std::lock_guard<std::mutex> lock(consoleMutex);
    currentTitle = text;
    if (currentTitle == idleTitle) {
        currentTitle.clear();
    }
}

void show_message_box(Window, const char* caption, const char* text) {
    std::string line = std::string(caption) + ": " + text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    console_error(line);
}

bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return false;
    }
    const int directoryFd = dirfd(directory);
    while (dirent* entry = readdir(directory)) {
        bool isFolder = false;
        bool isFile = false;
        if (entry->d_type == DT_DIR) {
            isFolder = true;
        } else if (entry->d_type == DT_REG) {
            isFile = true;
        } else if (entry->d_type == DT_UNKNOWN) {
            struct stat status;
            if (fstatat(directoryFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
                isFolder = S_ISDIR(status.st_mode);
                isFile = S_ISREG(status.st_mode);
            }
        }
        // Links, pipes, devices and sockets are neither searched nor descended into.
        if (isFolder || isFile) {
            entries.push_back({entry->d_name, isFolder});
        }
    }
    closedir(directory);
    return true;
}

bool is_folder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string executable_folder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "./";
    }
    std::string folder(path, static_cast<std::size_t>(length));
    return folder.substr(0, folder.rfind('/') + 1);
}

char path_separator() { return '/'; }

std::size_t max_path_length() { return PATH_MAX - 1; }

void open_with_system_handler(const std::string& path) {
    if (!openResultsFile) {
        return;
    }
    // The path is one argument of xdg-open: no shell sees it.
    char program[] = "xdg-open";
    std::string argument = path;
    char* arguments[] = {program, &argument[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child;
    if (posix_spawnp(&child, program, &actions, nullptr, arguments, environ) == 0) {
        int status;
        waitpid(child, &status, 0);
    } else {
        console_error("boxhound: could not run xdg-open to show " + path);
    }
    posix_spawn_file_actions_destroy(&actions);
}

namespace {

void* run_worker(void* body) {
    reinterpret_cast<void (*)()>(body)();
    return nullptr;
}

}  // namespace

bool start_worker(void (*body)()) {
    pthread_t thread;
    if (pthread_create(&thread, nullptr, run_worker, reinterpret_cast<void*>(body)) != 0) {
        return false;
    }
    pthread_detach(thread);
    return true;
}
