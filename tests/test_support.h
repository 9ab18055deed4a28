// test_support.h: the recording platform the core tests run on, and helpers for grids, files
// and folders.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "grid/level.h"

// What the core asked of its platform.
struct RecordedPlatform {
    std::string output;
    std::vector<std::string> titles;
    std::vector<std::pair<std::string, std::string>> messageBoxes;
    std::vector<std::string> openedFiles;
    std::string executableFolder;
    bool workerFails = false;
    // Called after a text has been recorded, so that a test can act in the middle of a run
    // (ask for a stop, remove a file) the way the user or another program would.
    std::function<void(const std::string& text)> onOutput;
    std::function<void(const std::string& title)> onTitle;
};

extern RecordedPlatform recorded;

// Puts the options, the pattern, the counters and the recording back to their start values.
void reset_core_state();

// A new Level from rows written top to bottom; short rows are padded with floor.
Level* level_from_rows(const std::vector<std::string>& rows);
// `rows` with the short ones padded with floor, as level_from_rows stores them.
std::vector<std::string> padded_rows(std::vector<std::string> rows);
// The rows of a Level, top to bottom.
std::vector<std::string> level_rows(const Level* level);

// A fresh, empty folder under the system's temporary folder, ending without a separator.
std::string make_temp_folder();
void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);
// Reads a file written in text mode as the program's text: on Windows CR LF becomes LF.
std::string read_text_file(const std::string& path);
