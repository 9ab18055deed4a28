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

}  // namespace

bool is_collection_file_name(const std::string& name) {
    if (name.size() < 3) {
        return false;
    }
    const std::string ending = name.substr(name.size() - 3);
    return ending == "txt" || ending == "xsb" || ending == "sok";
}

bool walk_tree(const std::string& folder, const WalkRules& rules, const WalkSteps& steps) {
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
                endsRun = walk_tree(path, rules, steps);
            }
        } else if (is_collection_file_name(entry.name) &&
                   join_path(rules, steps, folder, entry.name, path)) {
            steps.title(path);
            CollectionReader* reader = open_collection(path.c_str());
            if (reader != nullptr && is_own_file(rules, reader)) {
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
