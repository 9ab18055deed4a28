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

void take_level(LevelCatalog& catalog, CatalogState& state, const WalkedLevel& walked) {
    catalog.levelsRead++;
    CatalogLevel entry;
    if (walked.validity != 0) {
        catalog.invalidLevels++;
        state = CatalogState();
        return;
    }
    entry.file = static_cast<uint32_t>(catalog.files.size() - 1);
    entry.levelNumber = walked.levelNumber;
    entry.firstLine = walked.firstLine;
    entry.lastLine = walked.lastLine;
    entry.rows = walked.level->rows;
    entry.cols = walked.level->cols;
    const std::size_t size =
        static_cast<std::size_t>(entry.rows) * static_cast<std::size_t>(entry.cols);
    if (catalog.grids.empty() || catalog.lastBlockUsed + size > gridBlockSize) {
        catalog.grids.emplace_back(new char[gridBlockSize]);
        catalog.lastBlockUsed = 0;
    }
    entry.gridOffset = (catalog.grids.size() - 1) * gridBlockSize + catalog.lastBlockUsed;
    std::memcpy(catalog.grids.back().get() + catalog.lastBlockUsed, walked.level->cells, size);
    catalog.lastBlockUsed += size;
    store_text(catalog, state.lastComment, entry.titleOffset, entry.titleLength);
    entry.authorOffset = catalog.texts.size();
    catalog.levels.push_back(entry);
    state = CatalogState();
    state.lastLevel = static_cast<int64_t>(catalog.levels.size() - 1);
}

// One level whose identities are to be computed, and then its identities.
struct IdJob {
    const char* cells;
    int32_t rows;
    int32_t cols;
    std::size_t index;
    LevelIds ids;
};

// The identities computed beside the walk: the walk hands over batches of levels, workers take
// them, and give them back with their identities.
struct IdWork {
    std::mutex mutex;
    std::condition_variable ready;
    std::vector<std::vector<IdJob>> waiting;
    std::vector<std::vector<IdJob>> done;
    bool walkDone = false;
    // The batch the walk is filling.
    std::vector<IdJob> filling;
};

constexpr std::size_t idBatchSize = 256;

void hand_over(IdWork& work) {
    if (work.filling.empty()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(work.mutex);
        work.waiting.push_back(std::move(work.filling));
    }
    work.filling.clear();
    work.ready.notify_one();
}

// Takes batches until none is left and the walk is done.
void compute_batches(IdWork& work) {
    std::unique_lock<std::mutex> lock(work.mutex);
    for (;;) {
        work.ready.wait(lock, [&work] { return !work.waiting.empty() || work.walkDone; });
        if (work.waiting.empty()) {
            return;
        }
        std::vector<IdJob> batch = std::move(work.waiting.back());
        work.waiting.pop_back();
        lock.unlock();
        for (IdJob& job : batch) {
            Level level = {const_cast<char*>(job.cells), job.rows, job.cols};
            level_ids(&level, &job.ids);
        }
        lock.lock();
        work.done.push_back(std::move(batch));
    }
}

}  // namespace

WalkOutcome build_catalog(Frontend* frontend, const std::string& folder, LevelCatalog& catalog,
                          const std::function<void(const std::string&)>& skipped) {
    CatalogState state;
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
        take_level(catalog, state, walked);
        if (catalog.levels.size() == before) {
            return;
        }
        work.filling.push_back({catalog_cells(catalog, before), walked.level->rows,
                                walked.level->cols, before, LevelIds()});
        if (work.filling.size() >= idBatchSize) {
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
    for (const std::vector<IdJob>& batch : work.done) {
        for (const IdJob& job : batch) {
            catalog.levels[job.index].ids = job.ids;
        }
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
