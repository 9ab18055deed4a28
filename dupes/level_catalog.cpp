// level_catalog.cpp: builds the catalog of levels from a walk, taking titles and authors from
// the lines around each level.
#include "dupes/level_catalog.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// `text` without the spaces, tabs and line ends at either end.
std::string trimmed(const char* text) {
    while (is_space(*text)) {
        text++;
    }
    std::size_t length = std::strlen(text);
    while (length > 0 && is_space(text[length - 1])) {
        length--;
    }
    return std::string(text, length);
}

// The text after the first of `markers` in `line`, without the spaces around it; false when
// none is there.
bool text_after_marker(const char* line, const char* const* markers, std::string& text) {
    for (const char* const* marker = markers; *marker != nullptr; marker++) {
        const char* at = std::strstr(line, *marker);
        if (at != nullptr) {
            text = trimmed(at + std::strlen(*marker));
            return true;
        }
    }
    return false;
}

void store_text(LevelCatalog& catalog, const std::string& text, uint64_t& offset,
                uint32_t& length) {
    offset = catalog.texts.size();
    length = static_cast<uint32_t>(text.size());
    catalog.texts += text;
}

// What the walk has seen since the last level.
struct CatalogState {
    // The catalogued level the lines after it belong to, or -1.
    int64_t lastLevel = -1;
    bool titleFromMarker = false;
    bool authorSeen = false;
    std::string lastComment;
};

void take_other_line(LevelCatalog& catalog, CatalogState& state, const char* text) {
    static const char* const titleMarkers[] = {"title:", "Title:", "TITLE:", nullptr};
    static const char* const authorMarkers[] = {"author:", "Author:", "AUTHOR:", nullptr};
    const char* start = text;
    while (is_space(*start)) {
        start++;
    }
    // Only comment lines and lines with a colon can say anything.
    if (*start != ';' && std::strchr(start, ':') == nullptr) {
        return;
    }
    std::string value;
    if (text_after_marker(start, titleMarkers, value)) {
        if (state.lastLevel >= 0 && !state.titleFromMarker) {
            CatalogLevel& level = catalog.levels[static_cast<std::size_t>(state.lastLevel)];
            store_text(catalog, value, level.titleOffset, level.titleLength);
            state.titleFromMarker = true;
        }
    } else if (text_after_marker(start, authorMarkers, value)) {
        if (state.lastLevel >= 0 && !state.authorSeen) {
            CatalogLevel& level = catalog.levels[static_cast<std::size_t>(state.lastLevel)];
            store_text(catalog, value, level.authorOffset, level.authorLength);
            state.authorSeen = true;
        }
    } else if (*start == ';') {
        state.lastComment = trimmed(start + 1);
    }
}

// Two hashes of a grid as read, its size included, eight cells at a time.
struct GridHash {
    uint64_t first;
    uint64_t second;
};

GridHash grid_hash(const char* cells, int32_t rows, int32_t cols) {
    const uint64_t firstMultiplier = 0x9E3779B97F4A7C15ULL;
    const uint64_t secondMultiplier = 0xC2B2AE3D27D4EB4FULL;
    const uint64_t size64 =
        static_cast<uint64_t>(static_cast<uint32_t>(rows)) << 32 | static_cast<uint32_t>(cols);
    uint64_t first = size64 * firstMultiplier;
    uint64_t second = (size64 ^ 0x165667B19E3779F9ULL) * secondMultiplier;
    const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    auto add = [&](uint64_t word) {
        first = (first ^ word) * firstMultiplier;
        first ^= first >> 29;
        second = (second + word) * secondMultiplier;
        second ^= second >> 31;
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, cells + i, 8);
        add(word);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, cells + i, size - i);
    add(tail);
    return {first ^ first >> 32, second ^ second >> 33};
}

// The grids catalogued so far, each once, by their hashes: a level whose grid is already there
// takes the identities of the first level that had it, and its grid when grids are kept.
struct GridTable {
    struct Slot {
        // The first hash, and 32 bits of the second.
        uint64_t first;
        uint32_t second;
        // The catalog index of the first level with the grid, plus one; 0 for an empty slot.
        uint32_t level;
    };
    std::vector<Slot> slots = std::vector<Slot>(1024, Slot{0, 0, 0});
    std::size_t used = 0;
};

// The catalog index of an earlier level with the grid `level` (whose hashes are `hash`), or -1
// after noting that level `index` has it. The hashes only find the candidates: the grids are
// compared, so that no file made to collide can give a level another level's identities.
int64_t find_or_add_grid(GridTable& table, const LevelCatalog& catalog, const Level* level,
                         GridHash hash, uint32_t index) {
    const std::size_t size =
        static_cast<std::size_t>(level->rows) * static_cast<std::size_t>(level->cols);
    std::size_t mask = table.slots.size() - 1;
    const uint32_t second = static_cast<uint32_t>(hash.second);
    std::size_t at = hash.first & mask;
    for (; table.slots[at].level != 0; at = (at + 1) & mask) {
        const GridTable::Slot& slot = table.slots[at];
        if (slot.first != hash.first || slot.second != second) {
            continue;
        }
        const CatalogLevel& other = catalog.levels[slot.level - 1];
        if (other.rows == level->rows && other.cols == level->cols &&
            std::memcmp(catalog_cells(catalog, slot.level - 1), level->cells, size) == 0) {
            return slot.level - 1;
        }
    }
    table.slots[at] = {hash.first, second, index + 1};
    table.used++;
    if (table.used * 2 > table.slots.size()) {
        std::vector<GridTable::Slot> old(table.slots.size() * 2, GridTable::Slot{0, 0, 0});
        old.swap(table.slots);
        mask = table.slots.size() - 1;
        for (const GridTable::Slot& slot : old) {
            if (slot.level != 0) {
                std::size_t to = slot.first & mask;
                while (table.slots[to].level != 0) {
                    to = (to + 1) & mask;
                }
                table.slots[to] = slot;
            }
        }
    }
    return -1;
}

// Catalogues a level; returns the index of an earlier level with the same grid, or -1 when
// its grid is new (or it is not valid).
int64_t take_level(LevelCatalog& catalog, CatalogState& state, GridTable& table,
                   const WalkedLevel& walked) {
    catalog.levelsRead++;
    CatalogLevel entry;
    if (walked.validity != 0) {
        catalog.invalidLevels++;
        state = CatalogState();
        return -1;
    }
    const Level* level = walked.level;
    entry.file = static_cast<uint32_t>(catalog.files.size() - 1);
    entry.levelNumber = walked.levelNumber;
    entry.firstLine = walked.firstLine;
    entry.lastLine = walked.lastLine;
    entry.rows = level->rows;
    entry.cols = level->cols;
    const uint32_t index = static_cast<uint32_t>(catalog.levels.size());
    const int64_t same = find_or_add_grid(table, catalog, level,
                                          grid_hash(level->cells, level->rows, level->cols), index);
    if (same >= 0) {
        entry.gridOffset = catalog.levels[static_cast<std::size_t>(same)].gridOffset;
    } else {
        const std::size_t size =
            static_cast<std::size_t>(entry.rows) * static_cast<std::size_t>(entry.cols);
        if (catalog.grids.empty() || catalog.lastBlockUsed + size > gridBlockSize) {
            catalog.grids.emplace_back(new char[gridBlockSize]);
            catalog.lastBlockUsed = 0;
        }
        entry.gridOffset = (catalog.grids.size() - 1) * gridBlockSize + catalog.lastBlockUsed;
        std::memcpy(catalog.grids.back().get() + catalog.lastBlockUsed, level->cells, size);
        catalog.lastBlockUsed += size;
    }
    store_text(catalog, state.lastComment, entry.titleOffset, entry.titleLength);
    entry.authorOffset = catalog.texts.size();
    catalog.levels.push_back(entry);
    state = CatalogState();
    state.lastLevel = static_cast<int64_t>(index);
    return same;
}

// One level whose identities are to be computed, and then its identities.
struct IdJob {
    // The grid, kept in the catalog.
    const char* cells;
    int32_t rows;
    int32_t cols;
    std::size_t index;
    LevelIds ids;
};

// Levels handed over together.
struct IdBatch {
    std::vector<IdJob> jobs;
};

// The identities computed beside the walk: the walk hands over batches of levels, workers take
// them, and give them back with their identities.
struct IdWork {
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<IdBatch> waiting;
    std::vector<IdBatch> done;
    bool walkDone = false;
    // The batch the walk is filling.
    IdBatch filling;
};

constexpr std::size_t idBatchSize = 256;

// Computes the identities of `batch` with the lock let go, and files it as done.
void compute_batch(IdWork& work, IdBatch batch, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    for (IdJob& job : batch.jobs) {
        Level level = {const_cast<char*>(job.cells), job.rows, job.cols};
        level_ids(&level, &job.ids);
    }
    lock.lock();
    work.done.push_back(std::move(batch));
}

// With more batches than this waiting, the walk computes the one it hands over itself: the
// identities are then the slower part, and the grids that wait for them stay few.
constexpr std::size_t maxWaiting = 4;

void hand_over(IdWork& work) {
    if (work.filling.jobs.empty()) {
        return;
    }
    std::unique_lock<std::mutex> lock(work.mutex);
    IdBatch batch = std::move(work.filling);
    work.filling = IdBatch();
    const bool waits = work.waiting.size() < maxWaiting;
    if (waits) {
        work.waiting.push_back(std::move(batch));
    } else {
        compute_batch(work, std::move(batch), lock);
    }
    lock.unlock();
    if (waits) {
        work.ready.notify_one();
    }
}

// Takes batches until none is left and the walk is done.
void compute_batches(IdWork& work) {
    std::unique_lock<std::mutex> lock(work.mutex);
    for (;;) {
        work.ready.wait(lock, [&work] { return !work.waiting.empty() || work.walkDone; });
        if (work.waiting.empty()) {
            return;
        }
        IdBatch batch = std::move(work.waiting.back());
        work.waiting.pop_back();
        compute_batch(work, std::move(batch), lock);
    }
}

}  // namespace

WalkOutcome build_catalog(Frontend* frontend, const std::string& folder, LevelCatalog& catalog,
                          const std::function<void(const std::string&)>& skipped) {
    CatalogState state;
    GridTable table;
    // Levels whose grid an earlier one has: (level, earlier level).
    std::vector<std::pair<uint32_t, uint32_t>> copies;
    IdWork work;
    const unsigned processors = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned w = 1; w < processors; w++) {
        workers.emplace_back(compute_batches, std::ref(work));
    }
    WalkCalls calls;
    calls.file = [&](const std::string& path) {
        catalog.files.push_back(path);
        state = CatalogState();
    };
    calls.level = [&](const WalkedLevel& walked) {
        const std::size_t before = catalog.levels.size();
        const int64_t same = take_level(catalog, state, table, walked);
        if (catalog.levels.size() == before) {
            return;
        }
        if (same >= 0) {
            copies.emplace_back(static_cast<uint32_t>(before), static_cast<uint32_t>(same));
            return;
        }
        const Level* level = walked.level;
        const IdJob job = {catalog_cells(catalog, before), level->rows, level->cols, before,
                           LevelIds()};
        work.filling.jobs.push_back(job);
        if (work.filling.jobs.size() >= idBatchSize) {
            hand_over(work);
        }
    };
    calls.otherLine = [&](const char* text) { take_other_line(catalog, state, text); };
    calls.skipped = skipped;
    const WalkOutcome outcome = walk_collections(frontend, folder, calls);

    hand_over(work);
    {
        std::lock_guard<std::mutex> lock(work.mutex);
        work.walkDone = true;
    }
    work.ready.notify_all();
    compute_batches(work);
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const IdBatch& batch : work.done) {
        for (const IdJob& job : batch.jobs) {
            catalog.levels[job.index].ids = job.ids;
        }
    }
    for (const auto& copy : copies) {
        catalog.levels[copy.first].ids = catalog.levels[copy.second].ids;
    }
    return outcome;
}

const char* catalog_cells(const LevelCatalog& catalog, std::size_t index) {
    const uint64_t offset = catalog.levels[index].gridOffset;
    return catalog.grids[offset / gridBlockSize].get() + offset % gridBlockSize;
}

Level* catalog_grid(const LevelCatalog& catalog, std::size_t index) {
    const CatalogLevel& entry = catalog.levels[index];
    Level* level = allocate_level(entry.rows, entry.cols);
    std::memcpy(level->cells, catalog_cells(catalog, index),
                static_cast<std::size_t>(entry.rows) * static_cast<std::size_t>(entry.cols));
    return level;
}

std::string catalog_title(const LevelCatalog& catalog, std::size_t index) {
    const CatalogLevel& entry = catalog.levels[index];
    return catalog.texts.substr(entry.titleOffset, entry.titleLength);
}

std::string catalog_author(const LevelCatalog& catalog, std::size_t index) {
    const CatalogLevel& entry = catalog.levels[index];
    return catalog.texts.substr(entry.authorOffset, entry.authorLength);
}
