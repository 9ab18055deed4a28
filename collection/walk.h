// walk.h: the walk over a folder tree that finds the collection files: depth first in listing
// order, names ending in "txt", "xsb" or "sok", paths too long and the run's own files passed
// over. The search and the duplicate finder walk with it.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/frontend.h"
#include "collection/collection_reader.h"

// What a walk keeps to, besides its folder.
struct WalkRules {
    // The longest path the walk joins; a longer one is said and passed over. 0 means the
    // system's own limit (max_path_length).
    std::size_t maxPathLength = 0;
    // The files the run itself writes (its results page, a redirected output): opened, they are
    // said and never handed on, for searching them would find again every match written there.
    std::vector<FileIdentity> ownFiles;
    // The root given may be a single file instead of a folder (the command line's): it is then
    // read as the walk's one collection file, whatever its name.
    bool rootMayBeFile = false;
};

// What a walk tells as it goes, in this order for each entry: its title, what is said of it,
// the collection file itself, and its end.
struct WalkSteps {
    // A folder or collection file is entered: its path is the title to show.
    std::function<void(const std::string& path)> title;
    // A line for the output pane (a path too long, a file the run writes), with its line end.
    std::function<void(const std::string& text)> say;
    // A collection file to read, opened by the walk (null when it cannot be opened); the step
    // closes it. True when the walk must end.
    std::function<bool(const std::string& path, CollectionReader* reader)> file;
    // An entry is done; true when the walk must stop (a stop was requested).
    std::function<bool()> entryEnds;
};

// Walks `folder` depth first in listing order. Returns true as soon as `steps.file` does (the
// walk must end); stops early, returning false, when `steps.entryEnds` says so. With
// rules.rootMayBeFile, a `folder` that is a file is the walk's one collection file.
bool walk_tree(const std::string& folder, const WalkRules& rules, const WalkSteps& steps);
// True when `path` may be the root of a walk with `rules`: a folder, or (with rootMayBeFile) a
// plain file that can be opened.
bool is_walk_root(const std::string& path, const WalkRules& rules);

// Walks `folder` as walk_tree does, showing each path as the title of `frontend` and saying
// what is passed over in its output pane, and calling `file` for every collection file; stops
// early, returning false, once `stop` is set.
bool walk_collection_files(
    Frontend* frontend, const std::string& folder, const WalkRules& rules,
    const std::atomic<int>& stop,
    const std::function<bool(const std::string& path, CollectionReader* reader)>& file);

// Shows `path` as the title of the front end's window while it is read.
void show_path_title(Frontend* frontend, const std::string& path);

// True when `name` ends in "txt", "xsb" or "sok" (case-sensitive).
bool is_collection_file_name(const std::string& name);
