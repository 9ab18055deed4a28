// search_benchmark.cpp: the costs that decide how fast a folder is searched: reading and
// cutting collection files, matching a pattern in its eight orientations, normalizing levels,
// and converting long move strings.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "base/options.h"
#include "collection/collection_reader.h"
#include "grid/normalize.h"
#include "match/matcher.h"
#include "pattern/line_source.h"
#include "pattern/lurd_to_xsb.h"
#include "pattern/xsb_reader.h"
#include "search/file_search.h"
#include "testing/test_support.h"

namespace {

// A random walled level of `rows` x `cols` with a player, boxes and goals on its floor.
std::vector<std::string> random_level(std::mt19937& random, int rows, int cols) {
    std::vector<std::string> level(static_cast<std::size_t>(rows), std::string(cols, ' '));
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            const bool border = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
            // One number is drawn for each cell, border cells included, so a level uses up rows *
            // cols draws whatever its contents, and the levels after it stay the same for a given
            // seed.
            const unsigned roll = random() % 100;
            // Of 100 rolls, 0-19 give a wall, 20-25 a box, 26-31 a goal and the other 68 floor. A
            // roll of 27 fails the first two tests and gives '.'. Boxes and goals are not balanced
            // against each other.
            level[r][c] = border || roll < 20 ? '#' : roll < 26 ? '$' : roll < 32 ? '.' : ' ';
        }
    }
    // Replaces whatever was rolled there, so the level has exactly one player. The cell lies
    // inside the border only from 3 rows and 3 columns up.
    level[1][1] = '@';
    return level;
}

std::string random_collection(int levels) {
    // The fixed seed gives the same text on each call, so timings of separate runs compare like
    // with like.
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < levels; i++) {
        text += "; level " + std::to_string(i + 1) + "\n";
        // Rows run from 8 to 19 and columns from 8 to 22; the pair of sizes repeats after 60
        // levels, though the cells differ.
        for (const std::string& row : random_level(random, 8 + i % 12, 8 + i % 15)) {
            text += row + "\n";
        }
        text += "Title: Level " + std::to_string(i + 1) + "\n\n";
    }
    return text;
}

// The pattern the matching benchmarks use.
CompiledPattern benchmarkPattern;

// Makes `text` the benchmarks' pattern, matched at `percentage`.
void use_pattern(const std::string& text, int percentage) {
    reset_core_state();
    // The options come before the pattern because both the reading and the derived counts below
    // take them as input.
    searchOptions.MatchPercentage = percentage;
    searchOptions.HTML = 0;
    std::string paneText;
    // The pattern is shared by several benchmarks, so it starts empty here and keeps nothing of an
    // earlier one.
    benchmarkPattern = CompiledPattern{};
    read_xsb_pattern(make_line_source(text), searchOptions, benchmarkPattern, paneText);
    derive_match_counts(benchmarkPattern, searchOptions);
}

void BM_ReadCollection(benchmark::State& state) {
    const std::string folder = make_temp_folder();
    const std::string path = folder + "/collection.txt";
    const std::string collection = random_collection(1000);
    write_file(path, collection);
    for (auto _ : state) {
        CollectionReader* reader = open_collection(path.c_str());
        LevelRead read;
        int levels = 0;
        // Any result other than readLevel ends the loop, and messages are dropped. Each level read
        // belongs to this loop, which frees it, so the timing covers freeing too.
        while (read_next_level(reader, &read, [](const char*) {}) == readLevel) {
            free_level(read.level);
            levels++;
        }
        close_collection(reader);
        benchmark::DoNotOptimize(levels);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(collection.size()));
}
BENCHMARK(BM_ReadCollection);

// Matching a pattern that seldom occurs: every orientation at every placement is tried.
void BM_MatchLevel(benchmark::State& state) {
    // The percentage is the benchmark's argument: 100 in one run and 70 in the other.
    use_pattern("#$#\n.@.\n#*#", static_cast<int>(state.range(0)));
    std::mt19937 random(3);
    std::vector<Level*> levels;
    for (int i = 0; i < 100; i++) {
        // Sizes go from 12 x 12 up to at most 31 rows and 36 columns. The levels are built before
        // the timed loop, so only matching is measured.
        levels.push_back(level_from_rows(random_level(random, 12 + i % 20, 12 + i % 25)));
    }
    MatchResult result;
    for (auto _ : state) {
        int matches = 0;
        for (const Level* level : levels) {
            matches += match_level(benchmarkPattern, level, &result) ? 1 : 0;
        }
        benchmark::DoNotOptimize(matches);
    }
    // The 100 is the number of levels built above; the two must change together.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100);
    for (Level* level : levels) {
        free_level(level);
    }
}
BENCHMARK(BM_MatchLevel)->Arg(100)->Arg(70);

void BM_NormalizeLevel(benchmark::State& state) {
    std::mt19937 random(5);
    Level* level = level_from_rows(random_level(random, 40, 60));
    for (auto _ : state) {
        // The result is a separate level with its own memory: it is freed in each pass, while the
        // input serves all passes and is freed once at the end.
        Level* normalized = normalize_level(level);
        free_level(normalized);
    }
    free_level(level);
}
BENCHMARK(BM_NormalizeLevel);

void BM_SearchFile(benchmark::State& state) {
    const std::string folder = make_temp_folder();
    const std::string path = folder + "/collection.txt";
    write_file(path, random_collection(1000));
    use_pattern("#$#\n.@.\n#*#", 100);
    for (auto _ : state) {
        // Without this the recorded text would grow from pass to pass and later passes would carry
        // its cost.
        recorded.output.clear();
        search_file(nullptr, path.c_str());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_SearchFile);

void BM_ConvertLongMoveString(benchmark::State& state) {
    reset_core_state();
    std::mt19937 random(11);
    std::string moves;
    const char letters[] = "lurd";
    while (moves.size() < 200000) {
        // Each step adds a run of 1 to 50 equal letters, so the final length is between 200000 and
        // 200049.
        moves.append(1 + random() % 50, letters[random() % 4]);
    }
    for (auto _ : state) {
        // A new pattern and pane text for each pass keep one conversion from building on the last.
        CompiledPattern pattern;
        std::string paneText;
        benchmark::DoNotOptimize(LURD2XSB(moves.c_str(), static_cast<int32_t>(moves.size()) - 1,
                                          searchOptions, pattern, paneText));
    }
}
BENCHMARK(BM_ConvertLongMoveString);

}  // namespace

BENCHMARK_MAIN();
