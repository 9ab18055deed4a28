// search_run.cpp: the worker's pass over a folder tree: heads the results file, walks the tree
// depth first in listing order, hands every collection file to the per-file search, and winds
// the run down.
#include "search/search_run.h"

#include <cstdio>
#include <vector>

#include "base/options.h"
#include "base/output.h"
#include "report/render.h"
#include "search/file_search.h"
#include "search/run_state.h"

namespace {

void show_title(Frontend* frontend, const std::string& path) {
    const std::string title = std::string(idleTitle) + " - " + path;
    set_window_title(frontend, title.c_str());
}

// Joins `folder` and `name`; false (after saying so) when the path would be too long.
bool join_path(Frontend* frontend, const std::string& folder, const std::string& name,
               std::string& path) {
    path = folder + path_separator() + name;
    if (path.size() > max_path_length()) {
        output_printf(frontend, "Error: path too long, skipped: \"%s\"\r\n",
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
    if (!runState.resultsPath.empty()) {
        return runState.resultsPath;
    }
    return executable_folder() + "output.html";
}

bool walk_collection_files(Frontend* frontend, const std::string& folder,
                           const std::function<bool(const std::string& path)>& file) {
    std::vector<FolderEntry> entries;
    if (!list_folder(folder, entries)) {
        return false;
    }
    for (const FolderEntry& entry : entries) {
        std::string path;
        bool endsRun = false;
        if (entry.isFolder) {
            if (entry.name != "." && entry.name != ".." &&
                join_path(frontend, folder, entry.name, path)) {
                show_title(frontend, path);
                endsRun = walk_collection_files(frontend, path, file);
            }
        } else if (is_collection_file_name(entry.name) &&
                   join_path(frontend, folder, entry.name, path)) {
            show_title(frontend, path);
            endsRun = file(path);
        }
        if (endsRun) {
            return true;
        }
        if (runState.stopRequested) {
            break;
        }
    }
    return false;
}

bool search_folder(Frontend* frontend, const std::string& folder) {
    return walk_collection_files(frontend, folder, [frontend](const std::string& path) {
        return search_file(frontend, path.c_str()) == fileEndsRun;
    });
}

void search_thread() {
    Frontend* frontend = runState.frontend;
    const std::string resultsPath = results_file_path();
    runState.stopRequested = 0;
    runState.progress.filesSearched = 0;
    runState.progress.levelsSearched = 0;
    runState.progress.matchesShown = 0;
    runState.resultsFile = nullptr;
    const RunObserver observer = runState.observer;
    if (observer.runBegins != nullptr) {
        observer.runBegins();
    }
    if (searchOptions.HTML) {
        runState.resultsFile = std::fopen(resultsPath.c_str(), "w");
        if (runState.resultsFile == nullptr) {
            output_printf(frontend, "Error: cannot create results file \"%s\"\r\n",
                          resultsPath.c_str());
        } else {
            std::fputs("<h1>Search Results</h1>\n\n", runState.resultsFile);
            if (runState.markMatches) {
                std::fputs(marked_page_head().c_str(), runState.resultsFile);
            }
        }
    }
    append_output(frontend, "\r\nSearching process begins.\r\n");
    const bool endedEarly = search_folder(frontend, runState.searchPath);
    if (observer.runEnds != nullptr) {
        RunTotals totals;
        totals.filesSearched = runState.progress.filesSearched;
        totals.levelsSearched = runState.progress.levelsSearched;
        totals.matchesShown = runState.progress.matchesShown;
        totals.stopped = runState.stopRequested != 0;
        totals.complete = !totals.stopped && !endedEarly;
        observer.runEnds(totals);
    }
    runState.stopRequested = 0;
    append_output(frontend, "\r\nSearching process ends.\r\n");
    if (runState.resultsFile != nullptr) {
        std::fclose(runState.resultsFile);
        runState.resultsFile = nullptr;
        open_with_system_handler(resultsPath);
    }
    set_window_title(frontend, idleTitle);
    runState.searchRunning = 0;
}
