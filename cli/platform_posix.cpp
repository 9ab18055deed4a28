// platform_posix.cpp: what the search needs from a POSIX system: folder listings, the
// executable's folder, the worker thread, the out-of-memory stop, and the console in place of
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
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/platform.h"
#include "cli/console.h"

// POSIX leaves the declaration of environ to the program. open_with_system_handler passes it on so
// that the handler runs with this process's environment.
extern char** environ;

void set_window_title(Frontend*, const char* text) { console_set_title(text); }

// Joins caption and text into one console message, without the line breaks at its end: "Debug" and
// "No memory\r\n" give "Debug: No memory". Line breaks inside the text stay.
void show_message_box(Frontend*, const char* caption, const char* text) {
    std::string line = std::string(caption) + ": " + text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    console_error(line);
}

void append_output(Frontend*, const char* text) { console_write(text); }

// Does not return. The plain line goes out first because it needs no new string, while
// show_message_box has to build one.
void fatal_out_of_memory(const char* line, const char* boxText) {
    std::fputs(line, stderr);
    std::fflush(stderr);
    show_message_box(nullptr, "Debug", boxText);
    std::exit(1);
}

// Adds to `entries` without clearing or sorting it. "." and ".." come through as folders when
// readdir gives them, so a caller that descends must pass them over.
bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return false;
    }
    // The descriptor belongs to `directory`: closedir closes it, so it must not be closed
    // separately.
    const int directoryFd = dirfd(directory);
    while (dirent* entry = readdir(directory)) {
        bool isFolder = false;
        bool isFile = false;
        if (entry->d_type == DT_DIR) {
            isFolder = true;
        } else if (entry->d_type == DT_REG) {
            // Some file systems do not tell the type in the listing, so the entry itself has to be
            // asked.
            isFile = true;
        } else if (entry->d_type == DT_UNKNOWN) {
            struct stat status;
            // Not following links makes a link fail both tests, just as DT_LNK does above. An
            // entry that has vanished meanwhile is left out too.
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

// Device and inode together tell one file from another, whatever path leads to it. A terminal or a
// pipe gives false and leaves `identity` as it was.
bool output_file_identity(Frontend*, FileIdentity& identity) {
    struct stat status;
    if (fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.file = static_cast<std::uint64_t>(status.st_ino);
    return true;
}

// Follows links, unlike list_folder: a link to a folder counts as a folder here.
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
    // Keeps the last slash, since callers append file names directly: "/usr/bin/boxhound" has it
    // at index 8, so nine characters remain, "/usr/bin/".
    return folder.substr(0, folder.rfind('/') + 1);
}

char path_separator() { return '/'; }

// PATH_MAX counts the closing NUL, which a path's length does not.
std::size_t max_path_length() { return PATH_MAX - 1; }

void open_with_system_handler(const std::string& path) {
    if (!console_opens_results()) {
        return;
    }
    // The path is one argument of xdg-open: no shell sees it.
    char program[] = "xdg-open";
    std::string argument = path;
    char* arguments[] = {program, &argument[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the handler's output out of the report on standard output; its error output still
    // shows.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child;
    if (posix_spawnp(&child, program, &actions, nullptr, arguments, environ) == 0) {
        int status;
        // Waits for xdg-open to end, which also keeps it from staying behind as a zombie process.
        waitpid(child, &status, 0);
    } else {
        console_error("boxhound: could not run xdg-open to show " + path);
    }
    posix_spawn_file_actions_destroy(&actions);
}

namespace {

// What the worker's thread runs.
struct WorkerStart {
    void (*body)(void*);
    void* argument;
};

// Owns `start`: copies it and frees it before the body runs.
void* run_worker(void* start) {
    const WorkerStart work = *static_cast<WorkerStart*>(start);
    delete static_cast<WorkerStart*>(start);
    work.body(work.argument);
    return nullptr;
}

}  // namespace

bool start_worker(Frontend*, void (*body)(void*), void* argument) {
    // On the heap because this function may return before the new thread reads it. run_worker
    // frees it, or the failure branch below when no thread was made.
    WorkerStart* start = new WorkerStart{body, argument};
    pthread_t thread;
    if (pthread_create(&thread, nullptr, run_worker, start) != 0) {
        delete start;
        return false;
    }
    // Nobody can join a detached thread, so the caller must learn of its end in another way and
    // keep `argument` alive until then.
    pthread_detach(thread);
    return true;
}
