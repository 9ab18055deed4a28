// search_without_window.cpp: times a search in the Windows build with its output kept in memory
// instead of the window's pane: the floor under the window's time for the same search, so that
// run_window_benchmark.sh can tell the pane's share from the rest (under Wine, and under an
// emulator where 32-bit programs need one). Not a test:
//   search_without_window.exe FOLDER PATTERN_FILE
// Prints "seconds bytes" for one search with HTML off. Its paths use '/' and its folders are
// read in name order, so its text may differ from the window's in those; its size is the same.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "base/options.h"
#include "search/begin_search.h"
#include "testing/test_support.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: search_without_window FOLDER PATTERN_FILE\n");
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream pattern;
    pattern << in.rdbuf();
    reset_core_state();
    recorded.quiet = true;
    searchOptions.HTML = 0;
    const auto start = std::chrono::steady_clock::now();
    // The recording front end runs the worker on this thread: the search is over when this returns.
    const BeginOutcome outcome =
        begin_search(test_request(argv[1], CompiledPattern{}), pattern.str());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (outcome.result != beginStarted) {
        std::fprintf(stderr, "search_without_window: %s\n", outcome.message.c_str());
        return 1;
    }
    std::printf("%.2f %zu\n", seconds, recorded.output.size());
    return 0;
}
