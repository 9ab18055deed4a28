// search_run.h: one pass of the search over a folder tree, run on the worker thread.
#pragma once

#include <functional>
#include <string>

#include "base/platform.h"

// The body of the worker thread: heads the results file, walks runState.searchPath, winds the
// run down and clears searchRunning as its last step. Entered with searchRunning set.
void search_thread();
// Searches every collection file below `folder`, depth first in listing order. Returns true
// when the run must end (a row error, or the first match with FirstMatch on).
bool search_folder(Frontend* frontend, const std::string& folder);
// Walks `folder` depth first in listing order, showing each path as the title and calling
// `file` for every collection file; a path too long is reported to `frontend` and skipped.
// Returns true as soon as `file` does (the walk must end); stops early, returning false, when a
// stop is requested.
bool walk_collection_files(Frontend* frontend, const std::string& folder,
                           const std::function<bool(const std::string& path)>& file);
// True when `name` ends in "txt", "xsb" or "sok" (case-sensitive).
bool is_collection_file_name(const std::string& name);
// The path of the results file of a run.
std::string results_file_path();
