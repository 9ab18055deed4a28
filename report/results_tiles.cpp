// results_tiles.cpp: copies the results page's tile pictures from the program's folder to the
// folder of the page, when they are not there already.
#include "report/results_tiles.h"

#include <cstdio>

#include "base/os.h"
#include "report/tiles.h"

namespace {

// The folder part of `path`, ending with its separator; "" for a bare name (the current
// folder).
std::string folder_of(const std::string& path) {
    const std::size_t separator = path.find_last_of(std::string("/") + path_separator());
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool same_file(const std::string& a, const std::string& b) {
    FileIdentity first;
    FileIdentity second;
    return file_identity(a, first) && file_identity(b, second) && first.device == second.device &&
           first.file == second.file;
}

void copy_file(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr) {
        return;
    }
    // Made new, never through a link someone left in the page's folder.
    std::FILE* out = create_new_file(to);
    if (out != nullptr) {
        char buffer[8192];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0 &&
               std::fwrite(buffer, 1, count, out) == count) {
        }
        const bool failed = std::ferror(out) != 0 || std::ferror(in) != 0;
        if (std::fclose(out) != 0 || failed) {
            // A half-copied picture would hide the whole one at the next run.
            std::remove(to.c_str());
        }
    }
    std::fclose(in);
}

}  // namespace

void place_tiles_beside(const std::string& resultsPath, const std::string& tileFolder) {
    const std::string& source = tileFolder;
    const std::string target = folder_of(resultsPath);
    if (same_file(source, target.empty() ? "." : target)) {
        return;
    }
    for (const Tile& tile : tileTable) {
        const std::string to = target + tile.file;
        FileIdentity existing;
        if (!file_identity(to, existing)) {
            copy_file(source + tile.file, to);
        }
    }
}
