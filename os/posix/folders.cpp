// folders.cpp: listing folders and naming paths on a POSIX system.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/os.h"

// Entries are appended to what `entries` already holds, in the order the system gives them, which
// is not sorted.
bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries) {
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return false;
    }
    // The descriptor belongs to the directory stream and is closed by closedir, so it must not be
    // closed separately.
    const int directoryFd = dirfd(directory);
    while (dirent* entry = readdir(directory)) {
        bool isFolder = false;
        bool isFile = false;
        if (entry->d_type == DT_DIR) {
            isFolder = true;
        } else if (entry->d_type == DT_REG) {
            // Some file systems do not report a type. The name is then looked up relative to the
            // open folder, without following a link, so a link leaves both flags false.
            isFile = true;
        } else if (entry->d_type == DT_UNKNOWN) {
            struct stat status;
            if (fstatat(directoryFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
                isFolder = S_ISDIR(status.st_mode);
                isFile = S_ISREG(status.st_mode);
            }
        }
        // Links, pipes, devices and sockets are neither searched nor descended into.
        if (isFolder || isFile) {
            entries.push_back({entry->d_name, isFolder});
        }
    }
    closedir(directory);
    return true;
}

bool is_folder(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool create_folder(const std::string& path) {
    // An existing name is not yet a failure, since it may be a folder. The lstat below decides,
    // and refuses a file or a link, even a link to a folder.
    if (mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
    }
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string executable_folder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "./";
    }
    // readlink adds no terminating null, so the length bounds the string. Cutting after the last
    // slash turns "/opt/app/tool" into "/opt/app/".
    std::string folder(path, static_cast<std::size_t>(length));
    return folder.substr(0, folder.rfind('/') + 1);
}

char path_separator() { return '/'; }

std::size_t max_path_length() { return PATH_MAX - 1; }
