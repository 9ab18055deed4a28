// search_run.cpp: the worker's pass over a folder tree: heads the results file, walks the tree
// depth first in listing order, hands every collection file to the per-file search, and winds
// the run down.
#include "search/search_run.h"

#include <cstdio>
#include <thread>
#include <vector>

#include "base/options.h"
#include "base/output.h"
#include "report/render.h"
#include "search/file_search.h"
#include "search/read_ahead.h"
#include "search/results_tiles.h"
#include "search/run_state.h"

void show_path_title(Frontend* frontend, const std::string& path) {
    const std::string title = std::string(idleTitle) + " - " + path;
    set_window_title(frontend, title.c_str());
}

namespace {

// Joins `folder` and `name`; false (after saying so) when the path would be too long.
bool join_path(const WalkSteps& steps, const std::string& folder, const std::string& name,
               std::string& path) {
    path = folder + path_separator() + name;
    if (path.size() > max_path_length()) {
        steps.say(output_format("Error: path too long, skipped: \"%s\"\r\n",
                                path.substr(0, max_path_length()).c_str()));
        return false;
    }
    return true;
}

// True when the opened file is one the run itself writes: searching it would find again every
// match written there, without end. The identity is asked of the opened file: a look-up of
// its path would cost a second walk of it for every file.
bool is_own_file(const CollectionReader* reader) {
    FileIdentity identity;
    if (runState.ownFiles.empty() || !plain_file_identity(reader->file.file, identity)) {
        return false;
    }
    for (const FileIdentity& own : runState.ownFiles) {
        if (own.device == identity.device && own.file == identity.file) {
            return true;
        }
    }
    return false;
}

// Opens and heads the results file, and places the tile pictures beside it when it is a plain
// file; says so when it cannot be created.
void open_results_file(Frontend* frontend, const std::string& resultsPath) {
    bool plainFile = false;
    runState.resultsFile = create_text_file(resultsPath, &plainFile);
    if (runState.resultsFile == nullptr) {
        output_printf(frontend, "Error: cannot create results file \"%s\"\r\n",
                      resultsPath.c_str());
        return;
    }
    std::fputs("<h1>Search Results</h1>\n\n", runState.resultsFile);
    if (runState.markMatches) {
        std::fputs(marked_page_head().c_str(), runState.resultsFile);
    }
    FileIdentity identity;
    if (file_identity(resultsPath, identity)) {
        runState.ownFiles.push_back(identity);
    }
    if (plainFile) {
        place_tiles_beside(resultsPath,
                           runState.tileFolder.empty() ? executable_folder() : runState.tileFolder);
    }
}

// Closes the results file; false, after saying so, when any of its writes failed.
bool close_results_file(Frontend* frontend, const std::string& resultsPath) {
    const bool written = std::ferror(runState.resultsFile) == 0;
    const bool closed = std::fclose(runState.resultsFile) == 0;
    runState.resultsFile = nullptr;
    if (written && closed) {
        return true;
    }
    output_printf(frontend, "Error: cannot write results file \"%s\"\r\n", resultsPath.c_str());
    runState.resultsFailed = 1;
    return false;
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

bool walk_tree(const std::string& folder, const WalkSteps& steps) {
    std::vector<FolderEntry> entries;
    if (!list_folder(folder, entries)) {
        return false;
    }
    for (const FolderEntry& entry : entries) {
        std::string path;
        bool endsRun = false;
        if (entry.isFolder) {
            if (entry.name != "." && entry.name != ".." &&
                join_path(steps, folder, entry.name, path)) {
                steps.title(path);
                endsRun = walk_tree(path, steps);
            }
        } else if (is_collection_file_name(entry.name) &&
                   join_path(steps, folder, entry.name, path)) {
            steps.title(path);
            CollectionReader* reader = open_collection(path.c_str());
            if (reader != nullptr && is_own_file(reader)) {
                close_collection(reader);
                steps.say(
                    output_format("Not searched: this search writes to \"%s\"\r\n", path.c_str()));
            } else {
                endsRun = steps.file(path, reader);
            }
        }
        if (endsRun) {
            return true;
        }
        if (steps.entryEnds()) {
            break;
        }
    }
    return false;
}

bool walk_collection_files(
    Frontend* frontend, const std::string& folder,
    const std::function<bool(const std::string& path, CollectionReader* reader)>& file) {
    WalkSteps steps;
    steps.title = [frontend](const std::string& path) { show_path_title(frontend, path); };
    steps.say = [frontend](const std::string& text) { append_output(frontend, text.c_str()); };
    steps.file = file;
    steps.entryEnds = [] { return runState.stopRequested != 0; };
    return walk_tree(folder, steps);
}

bool search_folder(Frontend* frontend, const std::string& folder) {
    const SearchEngine& engine = runState.engine;
    bool endsRun = false;
    if (engine.readAhead && !engine.readOnly && !engine.referenceMatcher &&
        std::thread::hardware_concurrency() != 1 &&
        search_folder_read_ahead(frontend, folder, &endsRun)) {
        return endsRun;
    }
    return walk_collection_files(
        frontend, folder, [frontend](const std::string& path, CollectionReader* reader) {
            return search_opened_file(frontend, path.c_str(), reader) == fileEndsRun;
        });
}

void search_thread() {
    Frontend* frontend = runState.frontend;
    const std::string resultsPath = results_file_path();
    runState.stopRequested = 0;
    runState.stopLinePending = 0;
    runState.pattern.stop = &runState.stopRequested;
    runState.progress.filesSearched = 0;
    runState.progress.levelsSearched = 0;
    runState.progress.matchesShown = 0;
    runState.resultsFile = nullptr;
    const RunObserver observer = runState.observer;
    if (observer.runBegins != nullptr) {
        observer.runBegins();
    }
    runState.resultsFailed = 0;
    runState.ownFiles.clear();
    FileIdentity output;
    if (output_file_identity(frontend, output)) {
        runState.ownFiles.push_back(output);
    }
    if (searchOptions.HTML) {
        open_results_file(frontend, resultsPath);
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
    // Every report block is whole by now: the stop line, when one is owed, goes here.
    show_stop_line(frontend);
    // The results file is closed first, so that a failure to write it is told before the end.
    const bool pageWritten =
        runState.resultsFile != nullptr && close_results_file(frontend, resultsPath);
    append_output(frontend, "\r\nSearching process ends.\r\n");
    if (pageWritten) {
        open_with_system_handler(resultsPath);
    }
    set_window_title(frontend, idleTitle);
    runState.searchRunning = 0;
}
