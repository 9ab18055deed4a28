// recording_frontend.cpp: a front end that records what the core asks of it and runs the
// worker on the calling thread. Tests, benchmarks and tools run the core on it, on the
// operating system's own side of the core.
#include <cstdio>
#include <cstdlib>

#include "base/frontend.h"
#include "testing/test_support.h"

RecordedFrontend recorded;

bool output_file_identity(Frontend*, FileIdentity& identity) {
    return !recorded.outputFile.empty() && file_identity(recorded.outputFile, identity);
}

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
