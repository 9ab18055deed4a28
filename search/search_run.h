// search_run.h: one pass of the search over a folder tree, run on the worker thread.
#pragma once

#include <functional>
#include <string>

#include "base/platform.h"
#include "collection/collection_reader.h"

// The body of the worker thread: heads the results file, walks runState.searchPath, winds the
// run down and clears searchRunning as its last step. Entered with searchRunning set.
void search_thread();
// Searches every collection file below `folder`, depth first in listing order. Returns true
// when the run must end (a row error, or the first match with FirstMatch on).
bool search_folder(Frontend* frontend, const std::string& folder);
// What a walk over a folder tree tells as it goes, in this order for each entry: its title,
// what is said of it, the collection file itself, and its end.
struct WalkSteps {
    // A folder or collection file is entered: its path is the title to show.
    std::function<void(const std::string& path)> title;
    // A line for the output pane (a path too long, a file the run writes), with its line end.
    std::function<void(const std::string& text)> say;
    // A collection file to search, opened by the walk (null when it cannot be opened); the
    // step closes it. True when the walk must end.
    std::function<bool(const std::string& path, CollectionReader* reader)> file;
    // An entry is done; true when the walk must stop (a stop was requested).
    std::function<bool()> entryEnds;
};
// Walks `folder` depth first in listing order; a path too long is said and skipped, and so is
// a file the run writes. Returns true as soon as `steps.file` does (the walk must end); stops
// early, returning false, when `steps.entryEnds` says so.
bool walk_tree(const std::string& folder, const WalkSteps& steps);
// Walks `folder` as walk_tree does, showing each path as the title and saying what is skipped
// in the output pane of `frontend`, and calling `file` for every collection file; stops early,
// returning false, when a stop is requested.
bool walk_collection_files(
    Frontend* frontend, const std::string& folder,
    const std::function<bool(const std::string& path, CollectionReader* reader)>& file);
// Shows `path` as the title of the front end's window while it is searched.
void show_path_title(Frontend* frontend, const std::string& path);
// True when `name` ends in "txt", "xsb" or "sok" (case-sensitive).
bool is_collection_file_name(const std::string& name);
// The path of the results file of a run.
std::string results_file_path();
