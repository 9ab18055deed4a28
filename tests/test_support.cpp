// test_support.cpp: helpers shared by the core tests.
#include "test_support.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "grid/transform.h"
#include "search/options.h"

namespace fs = std::filesystem;

// Gives tests a known global state, turns rows of text into Level grids and back, and handles
// files in fresh temporary folders. The reset nulls each global level pointer after freeing it, so
// a later reset cannot free the same level twice. A level from level_from_rows belongs to the
// caller, who frees it or hands it to code that does.
void reset_core_state() {
    reset_search_options();
    free_level(currentPattern);
    currentPattern = nullptr;
    // The loop variable refers to the array's own pointer, so the null is stored in
    // patternVariants and not in a copy.
    for (Level*& entry : patternVariants) {
        free_level(entry);
        entry = nullptr;
    }
    totalNumOfTiles = 0;
    totalNumOfSpaces = 0;
    // Also drops the callbacks and the failure flag a previous test set; the folder has to be
    // filled in after this.
    recorded = RecordedPlatform{};
    recorded.executableFolder = make_temp_folder() + "/";
}

Level* level_from_rows(const std::vector<std::string>& rows) {
    std::size_t width = 0;
    for (const std::string& row : rows) {
        width = std::max(width, row.size());
    }
    Level* level = allocate_level(static_cast<int32_t>(rows.size()), static_cast<int32_t>(width));
    clear_level(level);
    // Copies only a row's own characters, over the grid already cleared: with {"ab", "c"} the
    // width is 2, c lands in cell 2, and cell 3 keeps its cleared value.
    for (std::size_t r = 0; r < rows.size(); r++) {
        rows[r].copy(level->cells + r * width, rows[r].size());
    }
    return level;
}

std::vector<std::string> padded_rows(std::vector<std::string> rows) {
    std::size_t width = 0;
    for (const std::string& row : rows) {
        width = std::max(width, row.size());
    }
    for (std::string& row : rows) {
        row.resize(width, ' ');
    }
    return rows;
}

std::vector<std::string> level_rows(const Level* level) {
    std::vector<std::string> rows;
    for (int32_t r = 0; r < level->rows; r++) {
        // Rows lie back to back with no terminator between them, so each string needs an explicit
        // length.
        rows.emplace_back(level->cells + static_cast<std::size_t>(r) * level->cols,
                          static_cast<std::size_t>(level->cols));
    }
    return rows;
}

std::string make_temp_folder() {
    static std::atomic<int> counter{0};
    const fs::path base = fs::temp_directory_path() / "boxhound-tests";
    for (;;) {
        fs::path folder =
            base / (std::to_string(static_cast<long long>(
                        std::chrono::steady_clock::now().time_since_epoch().count())) +
                    "-" + std::to_string(counter++));
        std::error_code error;
        // True only when a folder was really created; a name already taken goes round again with a
        // higher counter.
        if (fs::create_directories(folder, error)) {
            return folder.generic_u8string();
        }
    }
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream file(fs::u8path(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& path) {
    std::ifstream file(fs::u8path(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string read_text_file(const std::string& path) {
    std::ifstream file(fs::u8path(path));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
