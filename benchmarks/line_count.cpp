// line_count.cpp: the benchmark's floor for reading a tree: opens every file below a folder,
// reads it in large blocks and counts its LF bytes with memchr, as `wc -l` would.
//
//   line_count FOLDER
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: line_count FOLDER\n");
        return 2;
    }
    std::vector<char> buffer(256 * 1024);
    long long lines = 0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(argv[1], error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error)) {
            continue;
        }
        const int file = open(it->path().c_str(), O_RDONLY);
        if (file < 0) {
            continue;
        }
        ssize_t count;
        while ((count = read(file, buffer.data(), buffer.size())) > 0) {
            const char* at = buffer.data();
            const char* end = at + count;
            while ((at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr) {
                lines++;
                at++;
            }
        }
        close(file);
    }
    std::printf("%lld\n", lines);
    return error ? 1 : 0;
}
