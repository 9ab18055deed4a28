// walk.cpp: the walk over a folder tree that finds the collection files.
#include "collection/walk.h"

#include "base/output.h"

void show_path_title(Frontend* frontend, const std::string& path) {
    const std::string title = std::string(idleTitle) + " - " + path;
    set_window_title(frontend, title.c_str());
}

namespace {

// Joins `folder` and `name`; false (after saying so) when the path would be too long.
bool join_path(const WalkRules& rules, const WalkSteps& steps, const std::string& folder,
               const std::string& name, std::string& path) {
    const std::size_t limit = rules.maxPathLength != 0 ? rules.maxPathLength : max_path_length();
    path = folder + path_separator() + name;
    if (path.size() > limit) {
        steps.say(output_format("Error: path too long, skipped: \"%s\"\r\n",
                                path.substr(0, limit).c_str()));
        return false;
    }
    return true;
}

// True when the opened file is one the run itself writes. The identity is asked of the opened
// file: a look-up of its path would cost a second walk of it for every file.
bool is_own_file(const WalkRules& rules, const CollectionReader* reader) {
    FileIdentity identity;
    if (rules.ownFiles.empty() || !plain_file_identity(reader->file.file, identity)) {
        return false;
    }
    for (const FileIdentity& own : rules.ownFiles) {
        if (own.device == identity.device && own.file == identity.file) {
            return true;
        }
    }
    return false;
}

// Opens the collection file at `path` and hands it on, unless it is one the run writes.
bool walk_file(const std::string& path, const WalkRules& rules, const WalkSteps& steps) {
    CollectionReader* reader = open_collection(path.c_str());
    if (reader != nullptr && is_own_file(rules, reader)) {
        close_collection(reader);
        steps.say(output_format("Not searched: this search writes to \"%s\"\r\n", path.c_str()));
        return false;
    }
    return steps.file(path, reader);
}

}  // namespace

bool is_collection_file_name(const std::string& name) {
    if (name.size() < 3) {
        return false;
    }
    const std::string ending = name.substr(name.size() - 3);
    return ending == "txt" || ending == "xsb" || ending == "sok";
}

bool is_walk_root(const std::string& path, const WalkRules& rules) {
    if (is_folder(path)) {
        return true;
    }
    PlainFile file;
    if (!rules.rootMayBeFile || !open_plain_file(path, file)) {
        return false;
    }
    close_plain_file(file);
    return true;
}

namespace {

bool walk_folder(const std::string& folder, const WalkRules& rules, const WalkSteps& steps) {
    std::vector<FolderEntry> entries;
    if (!list_folder(folder, entries)) {
        return false;
    }
    for (const FolderEntry& entry : entries) {
        std::string path;
        bool endsRun = false;
        if (entry.isFolder) {
            if (entry.name != "." && entry.name != ".." &&
                join_path(rules, steps, folder, entry.name, path)) {
                steps.title(path);
                endsRun = walk_folder(path, rules, steps);
            }
        } else if (is_collection_file_name(entry.name) &&
                   join_path(rules, steps, folder, entry.name, path)) {
            steps.title(path);
            endsRun = walk_file(path, rules, steps);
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

}  // namespace

bool walk_tree(const std::string& root, const WalkRules& rules, const WalkSteps& steps) {
    if (rules.rootMayBeFile && !is_folder(root)) {
        steps.title(root);
        const bool endsRun = walk_file(root, rules, steps);
        steps.entryEnds();
        return endsRun;
    }
    return walk_folder(root, rules, steps);
}

bool walk_collection_files(
    Frontend* frontend, const std::string& folder, const WalkRules& rules,
    const std::atomic<int>& stop,
    const std::function<bool(const std::string& path, CollectionReader* reader)>& file) {
    WalkSteps steps;
    steps.title = [frontend](const std::string& path) { show_path_title(frontend, path); };
    steps.say = [frontend](const std::string& text) { append_output(frontend, text.c_str()); };
    steps.file = file;
    steps.entryEnds = [&stop] { return stop != 0; };
    return walk_tree(folder, rules, steps);
}
