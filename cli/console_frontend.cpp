// console_frontend.cpp: the command line as the core's front end: the console in place of the
// output pane, the title and message boxes, the results page opened on request, the worker's
// thread and the out-of-memory stop.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/frontend.h"
#include "cli/console.h"

extern char** environ;

void set_window_title(Frontend*, const char* text) { console_set_title(text); }

void show_message_box(Frontend*, const char* caption, const char* text) {
    // "CAPTION: TEXT", but once only where the text begins with its caption already.
    const std::string head = std::string(caption) + ": ";
    std::string line = std::string(text).rfind(head, 0) == 0 ? text : head + text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    console_error(line);
}

void append_output(Frontend*, const char* text) { console_write(text); }

void fatal_out_of_memory(const char* line, const char*) {
    // The window adds a box naming the operation; on the command line the line is the message.
    // Any thread may run out: the process ends here without running what exit() would, which
    // the other threads may still be using.
    std::fputs(line, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

bool output_file_identity(Frontend*, FileIdentity& identity) {
    struct stat status;
    if (fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.file = static_cast<std::uint64_t>(status.st_ino);
    return true;
}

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

bool start_worker(Frontend*, void (*body)(void*), void* argument) {
    return start_thread(body, argument, nullptr);
}
