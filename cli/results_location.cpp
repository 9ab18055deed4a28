// results_location.cpp: where the command line finds its tile pictures and, when --results names
// no file, where it writes the results page.
#include "cli/results_location.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/os.h"

#ifndef BOXHOUND_INSTALLED_TILES
// The installed tile folder relative to the installed program's folder.
#define BOXHOUND_INSTALLED_TILES "../share/boxhound/"
#endif

namespace {

bool file_exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The user's home folder: HOME, else the password database's entry.
std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// Makes the folder that holds `file` and every missing folder above it.
void make_folders_for(const std::string& file) {
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
        const std::string folder = file.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return;
        }
    }
}

}  // namespace

std::string folder_trust_problem(const std::string& folder, unsigned userId) {
    struct stat status;
    if (lstat(folder.c_str(), &status) != 0) {
        return "the folder \"" + folder + "\" cannot be looked at";
    }
    if (S_ISLNK(status.st_mode)) {
        return "the folder \"" + folder + "\" is a link";
    }
    if (!S_ISDIR(status.st_mode)) {
        return "\"" + folder + "\" is no folder";
    }
    if (status.st_uid != userId) {
        return "the folder \"" + folder + "\" belongs to another user";
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "others may write in the folder \"" + folder + "\"";
    }
    return "";
}

std::string tile_folder(const std::string& programFolder, const char* probeTile) {
    if (file_exists(programFolder + probeTile)) {
        return programFolder;
    }
    const std::string installed = programFolder + BOXHOUND_INSTALLED_TILES;
    if (file_exists(installed + probeTile)) {
        return installed;
    }
    return programFolder;
}

std::string choose_results_path(const std::string& programFolder, bool besideProgram,
                                const char* cacheHome, const std::string& home,
                                const char* pageName) {
    if (besideProgram) {
        return programFolder + pageName;
    }
    // Relative XDG paths are invalid and are ignored.
    const std::string cache = cacheHome != nullptr && cacheHome[0] == '/'
                                  ? without_trailing_slashes(cacheHome)
                                  : without_trailing_slashes(home) + "/.cache";
    return cache + "/boxhound/" + pageName;
}

bool default_results_path(const char* probeTile, const char* pageName, std::string& path,
                          std::string& problem) {
    const std::string programFolder = executable_folder();
    const std::string beside = programFolder + pageName;
    const bool installed = tile_folder(programFolder, probeTile) != programFolder;
    const bool writable = access(programFolder.c_str(), W_OK) == 0 &&
                          (!file_exists(beside) || access(beside.c_str(), W_OK) == 0);
    path = choose_results_path(programFolder, !installed && writable, std::getenv("XDG_CACHE_HOME"),
                               home_folder(), pageName);
    if (path == beside) {
        return true;
    }
    // The cache folder must be the user's alone: a link someone else planted in it would have the
    // page written wherever it points.
    make_folders_for(path);
    problem = folder_trust_problem(path.substr(0, path.rfind('/')), getuid());
    if (!problem.empty()) {
        problem = "will not write the results page in the cache: " + problem +
                  "; name the page with --results FILE, or write none with --no-html";
        return false;
    }
    return true;
}
