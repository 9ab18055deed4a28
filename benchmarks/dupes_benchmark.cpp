// dupes_benchmark.cpp: the duplicate finder against a pass that only reads the same tree: the
// identities and groups of tiers 1 to 3, and the near duplicates. The tree is the folder named
// by BOXHOUND_DUPES_FOLDER, or else a made one of random levels and copies of them.
#include <benchmark/benchmark.h>

#include <time.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "dupes/duplicate_groups.h"
#include "dupes/level_catalog.h"
#include "dupes/level_id.h"
#include "dupes/level_walk.h"
#include "dupes/near_duplicates.h"
#include "testing/test_support.h"

namespace {

// A random walled level with a player and as many goals as boxes.
std::string random_level(std::mt19937& random, int rows, int cols) {
    std::string text;
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            const bool border = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
            text += border || random() % 5 == 0 ? '#' : r == 1 && c == 1 ? '@' : ' ';
        }
        text += '\n';
    }
    for (int box = 0; box < 4; box++) {
        text[static_cast<std::size_t>((2 + box) * (cols + 1) + 2)] = '$';
        text[static_cast<std::size_t>((2 + box) * (cols + 1) + cols - 3)] = '.';
    }
    return text;
}

const std::string& tree() {
    static std::string folder;
    if (folder.empty()) {
        const char* given = std::getenv("BOXHOUND_DUPES_FOLDER");
        if (given != nullptr && *given != '\0') {
            folder = given;
        } else {
            folder = make_temp_folder();
            std::mt19937 random(5);
            for (int file = 0; file < 20; file++) {
                std::string text;
                for (int level = 0; level < 500; level++) {
                    // One level in four is a copy of one a few before it.
                    text += "; " + std::to_string(level + 1) + "\n" +
                            random_level(random, 8 + level % 6, 9 + level % 7) + "\n";
                }
                write_file(folder + "/c" + std::to_string(file) + ".txt", text);
            }
        }
    }
    return folder;
}

// The processor time of this process, in seconds: the passes measured run on one thread, and
// other programs on the machine do not count.
double processor_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The processor time of the calling thread, in seconds.
double thread_seconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The processor (of every thread and of this one) and wall-clock seconds of a pass.
struct Seconds {
    double processor;
    double thread;
    double wall;
};

Seconds read_only_pass() {
    const double start = processor_seconds();
    const double startThread = thread_seconds();
    const double startWall = wall_seconds();
    WalkCalls calls;
    int64_t levels = 0;
    calls.file = [](const std::string&) {};
    calls.level = [&levels](const WalkedLevel&) { levels++; };
    calls.otherLine = [](const char*) {};
    calls.skipped = [](const std::string&) {};
    walk_collections(nullptr, tree(), calls);
    benchmark::DoNotOptimize(levels);
    return {processor_seconds() - start, thread_seconds() - startThread,
            wall_seconds() - startWall};
}

// Tiers 1 to 3, against a read-only pass of the same tree, both measured in each iteration:
// timesReading compares the processor time of every thread, walkThreadTimesReading that of the
// thread that walks (the identities are computed beside it on the other processors), and
// wallTimesReading the wall-clock time, which says most on a machine that runs nothing else.
void BM_IdentityTiers(benchmark::State& state) {
    double reading = 0.0;
    double finding = 0.0;
    double readingWall = 0.0;
    double findingWall = 0.0;
    double readingThread = 0.0;
    double findingThread = 0.0;
    int64_t levels = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Seconds read = read_only_pass();
        reading += read.processor;
        readingWall += read.wall;
        readingThread += read.thread;
        state.ResumeTiming();
        const double start = processor_seconds();
        const double startThread = thread_seconds();
        const double startWall = wall_seconds();
        // As the command line runs tiers 1 to 3.
        LevelCatalog catalog;
        build_catalog(nullptr, tree(), catalog, [](const std::string&) {});
        const DuplicateGroups groups = group_identical_levels(catalog);
        benchmark::DoNotOptimize(groups.groups.size());
        finding += processor_seconds() - start;
        findingWall += wall_seconds() - startWall;
        findingThread += thread_seconds() - startThread;
        levels = catalog.levelsRead;
        bytes = catalog.cellBlocks.size() * cellBlockSize + catalog.texts.capacity() +
                catalog.levels.size() * sizeof(CatalogLevel) +
                catalog.grids.size() * sizeof(CatalogGrid);
    }
    state.counters["timesReading"] = finding / reading;
    state.counters["wallTimesReading"] = findingWall / readingWall;
    state.counters["walkThreadTimesReading"] = findingThread / readingThread;
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["catalogBytesPerLevel"] =
        static_cast<double>(bytes) / static_cast<double>(levels);
}
BENCHMARK(BM_IdentityTiers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The identities alone, on one thread, over every level of the tree (copies included): the
// time per level is the time of one iteration over the counter "levels".
void BM_LevelIds(benchmark::State& state) {
    LevelCatalog catalog;
    build_catalog(nullptr, tree(), catalog, [](const std::string&) {});
    IdScratch scratch;
    for (auto _ : state) {
        for (std::size_t i = 0; i < catalog.levels.size(); i++) {
            const CatalogGrid& entry = catalog_grid_of(catalog, i);
            Level level = {const_cast<char*>(catalog_cells(catalog, i)), entry.rows, entry.cols};
            LevelIds ids;
            benchmark::DoNotOptimize(level_ids(&level, &ids, scratch));
        }
    }
    state.counters["levels"] = static_cast<double>(catalog.levels.size());
    state.counters["perLevel"] = benchmark::Counter(
        static_cast<double>(catalog.levels.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelIds)->Unit(benchmark::kMillisecond);

void BM_NearDuplicates(benchmark::State& state) {
    LevelCatalog catalog;
    build_catalog(nullptr, tree(), catalog, [](const std::string&) {});
    for (auto _ : state) {
        DuplicateGroups groups = group_identical_levels(catalog);
        find_near_duplicates(catalog, static_cast<int>(state.range(0)), groups);
        benchmark::DoNotOptimize(groups.groups.size());
    }
}
BENCHMARK(BM_NearDuplicates)->Arg(90)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
