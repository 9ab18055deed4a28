// export_target.cpp: opens, checks and puts in place the file that --export writes.
#include "cli/export_target.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "collection/walk.h"

namespace {

// The path with its links and dots resolved, or empty when it cannot be.
std::string resolved(const std::string& path) {
    char* full = realpath(path.c_str(), nullptr);
    if (full == nullptr) {
        return std::string();
    }
    std::string result = full;
    std::free(full);
    return result;
}

// The folder part of `path` ("." when it has none).
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the file at `path` (which may not exist yet) lies in the tree `folder` where the walk
// would read it.
bool is_searched_file(const std::string& path, const std::string& folder) {
    struct stat target;
    struct stat root;
    if (stat(folder.c_str(), &root) != 0) {
        return false;
    }
    if (!S_ISDIR(root.st_mode)) {
        return stat(path.c_str(), &target) == 0 && target.st_dev == root.st_dev &&
               target.st_ino == root.st_ino;
    }
    if (!is_collection_file_name(name_of(path))) {
        return false;
    }
    const std::string tree = resolved(folder);
    const std::string place = resolved(folder_of(path));
    if (tree.empty() || place.empty()) {
        return false;
    }
    return place == tree || place.compare(0, tree.size() + 1, tree + "/") == 0 || tree == "/";
}

}  // namespace

bool open_export(const std::string& path, const std::string& folder, ExportTarget& target,
                 std::string& error) {
    target.path = path;
    struct stat status;
    const bool exists = stat(path.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) {
        error = "--export: \"" + path + "\" is a folder; name a file";
        return false;
    }
    if (exists && is_searched_file(path, folder)) {
        error = "--export: \"" + path +
                "\" is one of the files searched; it is not overwritten: name another file";
        return false;
    }
    std::string name = path + ".XXXXXX.part";
    const int descriptor = mkstemps(&name[0], 5);
    if (descriptor < 0) {
        error = "--export: cannot write beside \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    // The file gets the mode of the one it replaces, or that of a new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, exists ? (status.st_mode & 07777) : (0666 & ~mask));
    target.temporaryPath = name;
    target.file.file = fdopen(descriptor, "wb");
    if (target.file.file == nullptr) {
        close(descriptor);
        std::remove(name.c_str());
        error = "--export: cannot write \"" + name + "\"";
        return false;
    }
    FileIdentity identity;
    if (file_identity(name, identity)) {
        target.identities.push_back(identity);
    }
    if (exists && file_identity(path, identity)) {
        target.identities.push_back(identity);
    }
    return true;
}

bool finish_export(ExportTarget& target, std::string& error) {
    ExportFile& file = target.file;
    const bool closed = std::fclose(file.file) == 0;
    file.file = nullptr;
    if (file.failed || !closed) {
        std::remove(target.temporaryPath.c_str());
        error = "--export: \"" + target.path + "\" could not be written; it is left as it was";
        return false;
    }
    if (std::rename(target.temporaryPath.c_str(), target.path.c_str()) != 0) {
        error = "--export: cannot put \"" + target.path + "\" in place: " + std::strerror(errno) +
                " (the levels are in \"" + target.temporaryPath + "\")";
        return false;
    }
    return true;
}
