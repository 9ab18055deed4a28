// solutions_fuzzer.cpp: a file of solutions of any bytes read as --solutions reads it, indexed,
// and looked up by a small level: every string kept holds moves only, and every string the index
// says solves the level does when replayed.
// Input: the level's rows, one per line, up to an empty line; then the text of the solutions
// file. The first byte of the text chooses whether it is read as a table.
#include <cstdio>
#include <string>
#include <vector>

#include "collection/collection_reader.h"
#include "grid/level.h"
#include "pattern/lurd_reader.h"
#include "pattern/solution_check.h"
#include "solutions/solution_index.h"
#include "solutions/solution_reader.h"
#include "testing/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find("\n\n");
    const std::string board = bytes.substr(0, split);
    const std::string text = split == std::string::npos ? bytes : bytes.substr(split + 2);
    SolutionSet set;
    read_solution_text(text, "fuzz.txt",
                       !text.empty() && (text[0] & 1) != 0 ? solutionTextTable : solutionTextAny,
                       set);
    for (const std::string& moves : set.moves) {
        if (moves.empty() || moves.size() > maxLurdMoves ||
            moves.find_first_not_of("lurdLURD") != std::string::npos) {
            fprintf(stderr, "BAD MOVES [%s] %zu\n", moves.c_str(), moves.size());
            __builtin_trap();
        }
    }
    for (const Solution& solution : set.solutions) {
        if (solution.moves >= set.moves.size() || solution.file >= set.files.size()) {
            fprintf(stderr, "BAD SOLUTION %u %u\n", solution.moves, solution.file);
            __builtin_trap();
        }
    }
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start <= board.size() && rows.size() < 20) {
        const std::size_t end = board.find('\n', start);
        // A level as the reader hands it on holds board characters only.
        std::string row = board.substr(start, end - start).substr(0, 20);
        for (char& cell : row) {
            cell = std::string("#@+$*.").find(cell) == std::string::npos ? ' ' : cell;
        }
        rows.push_back(row);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    const LevelPtr level(level_from_rows(rows));
    if (validate_level(level.get()) != levelValid) {
        return 0;
    }
    SolutionIndex index;
    build_solution_index(set.moves, index);
    SolutionLookup lookup;
    std::vector<SolutionMatch> found;
    find_solutions_of_level(index, set.moves, level.get(), lookup, found);
    for (const SolutionMatch& match : found) {
        if (match.moves >= set.moves.size() ||
            !is_lurd_solution(level.get(),
                              turned_moves(set.moves[match.moves], match.orientation).c_str())) {
            fprintf(stderr, "NOT SOLVED\n");
            __builtin_trap();
        }
    }
    return 0;
}
