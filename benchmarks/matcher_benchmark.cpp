// matcher_benchmark.cpp: the matcher alone, literal and fast, on every level of a collection
// tree held in memory, for each pattern class of scripts/bench.sh; a library search's level
// digest on the same levels; and the pattern classes themselves, which the script takes from
// here.
//
//   matcher_benchmark [GOOGLE BENCHMARK FLAGS] TREE
//   matcher_benchmark --classes DIR    writes each class's pattern file into DIR and prints
//                                      one line a class: key|label|file|boxhound options
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/options.h"
#include "collection/collection_reader.h"
#include "collection/fast_collection_reader.h"
#include "grid/normalize.h"
#include "match/fast_matcher.h"
#include "match/level_digest.h"
#include "match/matcher.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"
#include "pattern/xsb_reader.h"
#include "testing/test_support.h"

namespace {

// One row of the class table. The matching settings sit beside the pattern text because two
// consumers turn them into different forms: compile() copies them into searchOptions, and
// options_of() spells them as command line options. A setting added here has to reach both, or the
// in-memory runs and the command line runs measure different searches. `normalize` is the
// exception in compile(): run_matcher() honours it by choosing the list of levels.
struct PatternClass {
    const char* key;
    const char* label;
    const char* file;
    std::string text;
    bool moveString;
    int percentage;
    bool ignoreSpace;
    bool threshold;
    bool normalize;
};

// Builds a square block of wall characters, each row ended by LF, so walls(2) gives two rows of
// "##".
std::string walls(int size) {
    std::string text;
    for (int row = 0; row < size; row++) {
        text += std::string(static_cast<std::size_t>(size), '#') + "\n";
    }
    return text;
}

// The table is a function-local static, built on the first call and kept until the program ends,
// so references to its elements stay valid in the benchmarks that main() registers. Two pairs of
// classes share a file name, 3x3 with 3x3n and 5x5t with 5x5; their texts must stay identical,
// since write_classes() writes the file once for each and the later write replaces the earlier.
const std::vector<PatternClass>& pattern_classes() {
    static const std::vector<PatternClass> classes = {
        {"larger", "pattern larger than every level", "larger.xsb", walls(110), false, 100, true,
         false, false},
        {"3x3", "3 x 3 at 100%", "3x3.xsb", "#$#\n# #\n#.#\n", false, 100, true, false, false},
        {"3x3n", "3 x 3 at 100%, Normalize", "3x3.xsb", "#$#\n# #\n#.#\n", false, 100, true, false,
         true},
        {"4x4", "4 x 4 at 80%, IgnoreSpace off", "4x4.xsb", "####\n# $#\n#. #\n#  #\n", false, 80,
         false, false, false},
        {"5x5t", "5 x 5 wildcards at 60%, Threshold", "5x5.xsb",
         "#####\n#B G#\n# W #\n#O P#\n##X##\n", false, 60, true, true, false},
        {"5x5", "5 x 5 wildcards at 80%", "5x5.xsb", "#####\n#B G#\n# W #\n#O P#\n##X##\n", false,
         80, true, false, false},
        {"6x6", "6 x 6 of P with one B at 50%", "6x6.xsb",
         "PPPPPP\nPPPPPP\nPPBPPP\nPPPPPP\nPPPPPP\nPPPPPP\n", false, 50, true, false, false},
        {"moves", "move string at 90%", "moves.txt", "lluurrDDrrUUlldd\n", true, 90, true, false,
         false},
    };
    return classes;
}

// Only settings that differ from the defaults assumed here (100%, spaces ignored, no threshold, no
// normalizing) are spelled out, so class 3x3 yields an empty string.
std::string options_of(const PatternClass& pattern) {
    std::string options;
    if (pattern.percentage != 100) {
        options += " --match-percentage=" + std::to_string(pattern.percentage);
    }
    options += pattern.ignoreSpace ? "" : " --no-ignore-space";
    options += pattern.threshold ? " --threshold" : "";
    options += pattern.normalize ? " --normalize" : "";
    // Every option was added with a space before it, and the first space is cut here: 5x5t becomes
    // "--match-percentage=60 --threshold". The empty case is kept apart because substr(1) throws
    // on an empty string.
    return options.empty() ? options : options.substr(1);
}

// The pattern of a class made ready for a search with its options, as Begin Search makes it.
CompiledPattern compile(const PatternClass& pattern) {
    // The options are global, so the reset comes first to keep one class's settings from leaking
    // into the next. They must all be set before the pattern is read, as the readers and
    // derive_match_counts() are handed them.
    reset_core_state();
    searchOptions.MatchPercentage = pattern.percentage;
    searchOptions.IgnoreSpace = pattern.ignoreSpace ? 1 : 0;
    searchOptions.Threshold = pattern.threshold ? 1 : 0;
    searchOptions.HTML = 0;
    CompiledPattern compiled;
    std::string paneText;
    if (pattern.moveString) {
        read_lurd_pattern(make_line_source(pattern.text), searchOptions, compiled, paneText);
    } else {
        read_xsb_pattern(make_line_source(pattern.text), searchOptions, compiled, paneText);
    }
    derive_match_counts(compiled, searchOptions);
    return compiled;
}

// Every level of every collection file below `folder`.
std::vector<Level*> read_tree(const std::string& folder) {
    std::vector<Level*> levels;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The last three characters are compared without the dot and with case, so "a.TXT" is
        // passed over. A name shorter than three characters gets an empty ending, which matches
        // none.
        const std::string ending = name.size() >= 3 ? name.substr(name.size() - 3) : "";
        if (!it->is_regular_file(error) ||
            (ending != "txt" && ending != "xsb" && ending != "sok")) {
            continue;
        }
        CollectionReader* reader = open_collection(it->path().string().c_str());
        if (reader == nullptr) {
            continue;
        }
        LevelRead read;
        // Reading stops at the first result other than readLevel. The levels kept here outlive the
        // reader, and main() releases them with free_level().
        while (read_next_level_fast(reader, &read, [](const char*) {}) == readLevel) {
            levels.push_back(read.level);
        }
        close_collection(reader);
    }
    return levels;
}

// Both lists are filled in main() before any benchmark runs, are only read while they run, and own
// their levels until main() frees them. A level that normalize_level() returns null for has no
// entry in the second list, so the same index can mean different levels in the two.
std::vector<Level*> treeLevels;
std::vector<Level*> normalizedLevels;

void run_matcher(benchmark::State& state, const PatternClass& pattern, bool fast) {
    const CompiledPattern compiled = compile(pattern);
    const std::vector<Level*>& levels = pattern.normalize ? normalizedLevels : treeLevels;
    // Declared outside the loop so that the fast matcher gets the same boards for every level and
    // iteration; the literal matcher does not use them.
    LevelBoards boards;
    int64_t matches = 0;
    for (auto _ : state) {
        // Starting again from zero makes the "matches" counter the result of one pass, whatever
        // the number of iterations, so the literal and fast runs of a class can be compared.
        matches = 0;
        for (const Level* level : levels) {
            MatchResult match;
            matches += fast ? match_level_fast(compiled, level, &match, boards)
                            : match_level(compiled, level, &match);
        }
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(levels.size()));
}

// The digest a library search makes of each level: its counts alone, or with its shapes.
void run_digest(benchmark::State& state, bool shapes) {
    int64_t held = 0;
    for (auto _ : state) {
        held = 0;
        for (const Level* level : treeLevels) {
            const LevelDigest digest = digest_level(level, shapes);
            // The sum has no meaning of its own. It draws on both the counts and the neighbours so
            // that the compiler cannot drop the work behind either.
            held += digest.counts[2] + static_cast<int64_t>(digest.neighbours & 1);
        }
        benchmark::DoNotOptimize(held);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(treeLevels.size()));
}

// Prints a class's line only after its file has been written. A file that cannot be opened ends
// the run with 1, with the lines of the earlier classes already printed.
int write_classes(const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (const PatternClass& pattern : pattern_classes()) {
        FILE* file = std::fopen((folder + "/" + pattern.file).c_str(), "wb");
        if (file == nullptr) {
            std::fprintf(stderr, "matcher_benchmark: cannot write %s\n", pattern.file);
            return 1;
        }
        std::fputs(pattern.text.c_str(), file);
        std::fclose(file);
        std::printf("%s|%s|%s|%s\n", pattern.key, pattern.label, pattern.file,
                    options_of(pattern).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Handled before the benchmark library sees the arguments, as this mode reads no tree and runs
    // no benchmark.
    if (argc == 3 && std::strcmp(argv[1], "--classes") == 0) {
        return write_classes(argv[2]);
    }
    // Initialize() takes the flags it knows out of argv and lowers argc, so the check below must
    // follow it: what remains should be the program name and TREE.
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: matcher_benchmark [BENCHMARK FLAGS] TREE\n");
        return 2;
    }
    treeLevels = read_tree(argv[1]);
    for (const Level* level : treeLevels) {
        Level* normalized = normalize_level(level);
        if (normalized != nullptr) {
            normalizedLevels.push_back(normalized);
        }
    }
    for (const PatternClass& pattern : pattern_classes()) {
        for (bool fast : {false, true}) {
            const std::string name =
                std::string("BM_Matcher/") + pattern.key + (fast ? "/fast" : "/literal");
            // The lambda runs later, inside RunSpecifiedBenchmarks(). It may hold `pattern` by
            // reference because the table is static, but must copy `fast`, which ends with its
            // loop.
            benchmark::RegisterBenchmark(name.c_str(), [&pattern, fast](benchmark::State& state) {
                run_matcher(state, pattern, fast);
            })->Unit(benchmark::kMillisecond);
        }
    }
    for (bool shapes : {false, true}) {
        benchmark::RegisterBenchmark(
            shapes ? "BM_Digest/shapes" : "BM_Digest/counts",
            [shapes](benchmark::State& state) { run_digest(state, shapes); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Freed only after the benchmarks have run, since they read these levels through the global
    // lists.
    for (Level* level : treeLevels) {
        free_level(level);
    }
    for (Level* level : normalizedLevels) {
        free_level(level);
    }
    return 0;
}
