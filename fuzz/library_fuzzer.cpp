// library_fuzzer.cpp: a library file of any bytes, read and made ready as --library makes it,
// then searched over a few fixed levels in one run. A refusal names a line of the text; what is
// read has names, each once, and rows or a move string; a pattern's digest never passes over a
// level (or its player's area, for a pattern that normalizes) that the matcher finds it in.
// Input: two option bytes, then the library's bytes.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "grid/normalize.h"
#include "match/level_digest.h"
#include "match/matcher.h"
#include "pattern/library.h"
#include "search/run_control.h"
#include "testing/test_support.h"

namespace {

// Levels for the library to be searched over: walls, boxes, goals, a corridor, an open room.
const char* const levelsText =
    "#####\n#@$.#\n#####\nTitle: Narrow\n\n"
    "  #####\n###   #\n# $ # ##\n# #  . #\n#    # #\n## #   #\n #@  ###\n #####\n\n"
    "########\n#  .   #\n# $$ * #\n#.  @ .#\n# *$   #\n########\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        const std::string made = make_temp_folder();
        write_file(made + "/levels.txt", levelsText);
        return made;
    }();
    reset_core_state();
    recorded.quiet = true;
    FuzzInput input{data, size};
    searchOptions = take_options(input);
    searchOptions.HTML = 0;
    const std::string text = take_rest(input);

    std::vector<LibraryEntry> entries;
    LibraryProblem problem;
    if (!read_library_text(text, "fuzz.txt", entries, problem)) {
        const int64_t lines = std::count(text.begin(), text.end(), '\n') + 1;
        if (problem.file != "fuzz.txt" || problem.line < 1 || problem.line > lines ||
            problem.reason.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    std::set<std::string> names;
    for (const LibraryEntry& entry : entries) {
        if (entry.name.empty() || !names.insert(entry.name).second ||
            entry.rows.empty() == entry.moves.empty()) {
            __builtin_trap();
        }
    }
    RunRequest request = test_request(folder, CompiledPattern{});
    if (entries.empty() || !compile_library(entries, searchOptions, request.library, problem)) {
        return 0;
    }
    if (request.library.size() != entries.size()) {
        __builtin_trap();
    }
    static const std::vector<LevelPtr> levels = [] {
        std::vector<LevelPtr> made;
        for (const std::vector<std::string>& rows :
             {std::vector<std::string>{"#####", "#@$.#", "#####"},
              std::vector<std::string>{"########", "#  .   #", "# $$ * #", "#.  @ .#", "# *$   #",
                                       "########"}}) {
            made.emplace_back(level_from_rows(rows));
            made.emplace_back(normalize_level(made.back().get()));
        }
        return made;
    }();
    for (const LibraryPattern& entry : request.library) {
        for (const LevelPtr& level : levels) {
            MatchResult match;
            if (match_level(entry.pattern, level.get(), &match) &&
                !digest_may_match(entry.digest, digest_level(level.get(), true))) {
                __builtin_trap();
            }
        }
    }
    run_request(request);
    return 0;
}
