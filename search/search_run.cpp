// search_run.cpp: the worker's pass over a folder tree: heads the results file, walks the tree
// depth first in listing order, hands every collection file to the per-file search, and winds
// the run down.
#include "search/search_run.h"

#include <cstdio>
#include <vector>

#include "search/file_search.h"
#include "search/options.h"
#include "search/output.h"

Window mainWindow = nullptr;
SearchProgress searchProgress;
const char* const idleTitle = "Boxhound";

namespace {

// The collection file being searched.
std::string currentFilePath;

void show_title(Window window, const std::string& path) {
    const std::string title = std::string(idleTitle) + " - " + path;
    set_window_title(window, title.c_str());
}

// Joins `folder` and `name`; false (after saying so) when the path would be too long.
bool join_path(Window window, const std::string& folder, const std::string& name,
               std::string& path) {
    path = folder + path_separator() + name;
    if (path.size() > max_path_length()) {
        output_printf(window, "Error: path too long, skipped: \"%s\"\r\n",
                      path.substr(0, max_path_length()).c_str());
        return false;
    }
    return true;
}

}  // namespace

bool is_collection_file_name(const std::string& name) {
    if (name.size() < 3) {
        return false;
    }
    const std::string ending = name.substr(name.size() - 3);
    return ending == "txt" || ending == "xsb" || ending == "sok";
}

std::string results_file_path() {
    if (!searchOptions.resultsPath.empty()) {
        return searchOptions.resultsPath;
    }
    return executable_folder() + "output.html";
}

void search_folder(Window window, const std::string& folder) {
    std::vector<FolderEntry> entries;
    if (!list_folder(folder, entries)) {
        return;
    }
    for (const FolderEntry& entry : entries) {
        std::string path;
        if (entry.isFolder) {
            if (entry.name != "." && entry.name != ".." && join_path(window, folder, entry.name, path)) {
                show_title(window, path);
                search_folder(window, path);
            }
        } else if (is_collection_file_name(entry.name) &&
                   join_path(window, folder, entry.name, path)) {
            currentFilePath = path;
            show_title(window, currentFilePath);
            search_file(window, currentFilePath.c_str());
        }
        if (searchOptions.stopRequested) {
            break;
        }
    }
}

int search_thread() {
    const std::string resultsPath = results_file_path();
    searchOptions.stopRequested = 0;
    searchProgress.filesSearched = 0;
    searchProgress.levelsSearched = 0;
    searchProgress.matchesShown = 0;
    searchOptions.resultsFile = nullptr;
    if (searchOptions.HTML) {
        searchOptions.resultsFile = std::fopen(resultsPath.c_str(), "w");
        if (searchOptions.resultsFile == nullptr) {
            output_printf(mainWindow, "Error: cannot create results file \"%s\"\r\n",
                          resultsPath.c_str());
        } else {
            std::fputs("<h1>Search Results</h1>\n\n", searchOptions.resultsFile);
        }
    }
    append_output(mainWindow, "\r\nSearching process begins.\r\n");
    search_folder(mainWindow, searchOptions.searchPath);
    if (searchOptions.stopRequested == 1) {
        searchOptions.stopRequested = 0;
    }
    append_output(mainWindow, "\r\nSearching process ends.\r\n");
    if (searchOptions.resultsFile != nullptr) {
        std::fclose(searchOptions.resultsFile);
        searchOptions.resultsFile = nullptr;
        open_with_system_handler(resultsPath);
    }
    set_window_title(mainWindow, idleTitle);
    searchOptions.searchRunning = 0;
    return 1;
}
