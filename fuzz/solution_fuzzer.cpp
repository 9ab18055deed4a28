// solution_fuzzer.cpp: a move string of any bytes replayed on a level of any cells.
// Input: the level's rows, one per line, up to an empty line; then the moves (up to a NUL).
#include <string>
#include <vector>

#include "base/limits.h"
#include "pattern/solution_check.h"
#include "testing/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find("\n\n");
    const std::string board = bytes.substr(0, split);
    const std::string moves = split == std::string::npos ? "" : bytes.substr(split + 2);
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start <= board.size() && rows.size() < MAX_LEVEL_SIZE) {
        const std::size_t end = board.find('\n', start);
        rows.push_back(board.substr(start, end - start).substr(0, MAX_LEVEL_SIZE));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    const LevelPtr level(level_from_rows(rows));
    is_lurd_solution(level.get(), moves.c_str());
    return 0;
}
