// library_files.cpp: reads the library files the command line names.
#include "cli/library_files.h"

#include <algorithm>

#include "base/os.h"
#include "cli/pattern_file.h"

namespace {

// Only the last three characters count, with case: "a.txt" and "notes_txt" pass, "A.TXT" does not.
// The size test comes first because size() - 3 would wrap around on a shorter name and compare
// would throw.
bool is_library_file_name(const std::string& name) {
    return name.size() >= 3 && (name.compare(name.size() - 3, 3, "txt") == 0 ||
                                name.compare(name.size() - 3, 3, "xsb") == 0);
}

// Every file of a folder is read into the same `entries`; the first one that fails ends the whole
// read.
bool read_one(const std::string& path, std::vector<LibraryEntry>& entries, std::string& error) {
    std::string text;
    if (!read_pattern_file(path, text, error, "library file")) {
        return false;
    }
    LibraryProblem problem;
    if (!read_library_text(text, path, entries, problem)) {
        error = library_problem_text(problem);
        return false;
    }
    return true;
}

}  // namespace

bool read_library_files(const std::string& path, std::vector<LibraryEntry>& entries,
                        std::string& error) {
    // A path named directly is read whatever its ending; the ending test applies only inside a
    // folder.
    if (!is_folder(path)) {
        if (!read_one(path, entries, error)) {
            return false;
        }
    } else {
        std::vector<FolderEntry> listed;
        if (!list_folder(path, listed)) {
            error = "cannot list the library folder '" + path + "'";
            return false;
        }
        std::vector<std::string> names;
        for (const FolderEntry& entry : listed) {
            if (!entry.isFolder && is_library_file_name(entry.name)) {
                names.push_back(entry.name);
            }
        }
        // Sorting makes the order independent of how the folder is listed. It compares characters,
        // so "10.txt" comes before "2.txt".
        std::sort(names.begin(), names.end());
        if (names.empty()) {
            error = "the library folder '" + path + "' holds no file ending in txt or xsb";
            return false;
        }
        for (const std::string& name : names) {
            if (!read_one(path + "/" + name, entries, error)) {
                return false;
            }
        }
    }
    // Tested once after all files, so a file without patterns is accepted as long as the list is
    // not empty.
    if (entries.empty()) {
        error = "the library '" + path + "' holds no pattern (a pattern begins with Pattern: NAME)";
        return false;
    }
    return true;
}
