// recording_platform.cpp: a platform that records what the core asks of it, runs the worker on
// the calling thread, and lists folders in name order so that runs are repeatable. Tests,
// benchmarks and tools run the core on it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/platform.h"
#include "testing/test_support.h"

namespace fs = std::filesystem;

RecordedPlatform recorded;

bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries) {
    std::error_code error;
    fs::directory_iterator it(fs::u8path(folder), error);
    if (error) {
        return false;
    }
    for (const fs::directory_entry& entry : it) {
        // Links are neither searched nor descended into, whatever they point at.
        const fs::file_status status = entry.symlink_status(error);
        if (error) {
            continue;
        }
        if (fs::is_directory(status) || fs::is_regular_file(status)) {
            entries.push_back({entry.path().filename().u8string(), fs::is_directory(status)});
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

bool is_folder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(fs::u8path(path), error);
}

std::string executable_folder() { return recorded.executableFolder; }

bool output_file_identity(Frontend*, FileIdentity& identity) {
    return !recorded.outputFile.empty() && file_identity(recorded.outputFile, identity);
}

char path_separator() { return '/'; }

std::size_t max_path_length() { return recorded.maxPathLength; }

void set_window_title(Frontend*, const char* text) {
    recorded.titles.push_back(text);
    if (recorded.onTitle) {
        recorded.onTitle(text);
    }
}

void open_with_system_handler(const std::string& path) { recorded.openedFiles.push_back(path); }

void show_message_box(Frontend*, const char* caption, const char* text) {
    recorded.messageBoxes.emplace_back(caption, text);
    // A death test sees the box on standard error, after the line written before it.
    if (!recorded.quiet) {
        std::fprintf(stderr, "box %s: %s\n", caption, text);
    }
}

bool start_worker(Frontend*, void (*body)(void*), void* argument) {
    if (recorded.workerFails) {
        return false;
    }
    if (recorded.onWorker) {
        recorded.onWorker(*static_cast<const RunRequest*>(argument));
    }
    body(argument);
    return true;
}

void append_output(Frontend*, const char* text) {
    recorded.output += text;
    if (recorded.onOutput) {
        recorded.onOutput(text);
    }
}

void fatal_out_of_memory(const char* line, const char* boxText) {
    std::fputs(line, stderr);
    std::fflush(stderr);
    show_message_box(nullptr, "Debug", boxText);
    std::exit(1);
}
