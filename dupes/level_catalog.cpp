// level_catalog.cpp: builds the catalog of levels from a walk, taking titles and authors from
// the lines around each level.
#include "dupes/level_catalog.h"

#include <algorithm>
#include <cstring>

#include "base/batch_queue.h"
#include "base/os.h"

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Sets `to` to `text` without the spaces, tabs and line ends at either end.
void assign_trimmed(std::string& to, const char* text) {
    while (is_space(*text)) {
        text++;
    }
    std::size_t length = std::strlen(text);
    while (length > 0 && is_space(text[length - 1])) {
        length--;
    }
    to.assign(text, length);
}

// The text after the first of `markers` in `line`, without the spaces around it; false when
// none is there.
bool text_after_marker(const char* line, const char* const* markers, std::string& text) {
    for (const char* const* marker = markers; *marker != nullptr; marker++) {
        const char* at = std::strstr(line, *marker);
        if (at != nullptr) {
            assign_trimmed(text, at + std::strlen(*marker));
            return true;
        }
    }
    return false;
}

}  // namespace

CatalogLine read_catalog_line(const char* line, std::string& text) {
    static const char* const titleMarkers[] = {"title:", "Title:", "TITLE:", nullptr};
    static const char* const authorMarkers[] = {"author:", "Author:", "AUTHOR:", nullptr};
    const char* start = line;
    while (is_space(*start)) {
        start++;
    }
    // Only comment lines and lines with a colon can say anything, and only a line with a
    // colon can hold a marker.
    const bool colon = std::strchr(start, ':') != nullptr;
    if (*start != ';' && !colon) {
        return catalogLineOther;
    }
    if (colon && text_after_marker(start, titleMarkers, text)) {
        return catalogLineTitle;
    }
    if (colon && text_after_marker(start, authorMarkers, text)) {
        return catalogLineAuthor;
    }
    if (*start == ';') {
        assign_trimmed(text, start + 1);
        return catalogLineComment;
    }
    return catalogLineOther;
}

namespace {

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

// Forgets what was seen, keeping the comment's room for the next one.
void reset_state(CatalogState& state) {
    state.lastLevel = -1;
    state.titleFromMarker = false;
    state.authorSeen = false;
    state.lastComment.clear();
}

void take_other_line(LevelCatalog& catalog, CatalogState& state, const char* text) {
    std::string value;
    switch (read_catalog_line(text, value)) {
        case catalogLineTitle:
            if (state.lastLevel >= 0 && !state.titleFromMarker) {
                CatalogLevel& level = catalog.levels[static_cast<std::size_t>(state.lastLevel)];
                store_text(catalog, value, level.titleOffset, level.titleLength);
                state.titleFromMarker = true;
            }
            break;
        case catalogLineAuthor:
            if (state.lastLevel >= 0 && !state.authorSeen) {
                CatalogLevel& level = catalog.levels[static_cast<std::size_t>(state.lastLevel)];
                store_text(catalog, value, level.authorOffset, level.authorLength);
                state.authorSeen = true;
            }
            break;
        case catalogLineComment:
            state.lastComment = std::move(value);
            break;
        default:
            break;
    }
}

// A hash of a grid as read, its size included, eight cells at a time.
uint32_t grid_hash(const char* cells, int32_t rows, int32_t cols) {
    constexpr uint64_t multiplier = 0x9E3779B97F4A7C15ULL;
    const uint64_t size64 =
        static_cast<uint64_t>(static_cast<uint32_t>(rows)) << 32 | static_cast<uint32_t>(cols);
    uint64_t hash = size64 * multiplier;
    const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    auto add = [&hash](uint64_t word) {
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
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
    return static_cast<uint32_t>(hash ^ hash >> 32);
}

// A table of 32-bit keys to the grids filed under them, by open addressing, in a large block.
struct KeyTable {
    struct Slot {
        uint32_t key;
        // The grid plus one; 0 for an empty slot.
        uint32_t grid;
    };
    LargeBlock block;
    Slot* slots = nullptr;
    std::size_t size = 0;
    std::size_t used = 0;
};

void make_slots(KeyTable& table, std::size_t size) {
    table.block = new_large_block(size * sizeof(KeyTable::Slot));
    table.slots = reinterpret_cast<KeyTable::Slot*>(table.block.get());
    table.size = size;
}

// The grid filed in `table` under `key` for which `same` is true, or -1 after filing grid
// `grid` under `key`.
template <typename Same>
int64_t find_or_add(KeyTable& table, uint32_t key, uint32_t grid, Same same) {
    if (table.slots == nullptr) {
        make_slots(table, largeBlockSize / sizeof(KeyTable::Slot));
    }
    std::size_t mask = table.size - 1;
    std::size_t at = key & mask;
    for (; table.slots[at].grid != 0; at = (at + 1) & mask) {
        const KeyTable::Slot& slot = table.slots[at];
        if (slot.key == key && same(slot.grid - 1)) {
            return slot.grid - 1;
        }
    }
    table.slots[at] = {key, grid + 1};
    table.used++;
    if (table.used * 2 > table.size) {
        KeyTable old = std::move(table);
        make_slots(table, old.size * 2);
        table.used = old.used;
        mask = table.size - 1;
        for (std::size_t i = 0; i < old.size; i++) {
            const KeyTable::Slot& slot = old.slots[i];
            if (slot.grid != 0) {
                std::size_t to = slot.key & mask;
                while (table.slots[to].grid != 0) {
                    to = (to + 1) & mask;
                }
                table.slots[to] = slot;
            }
        }
    }
    return -1;
}

// The grids and what is known of them, kept by the processor that computes the identities
// while the walk goes on, and handed to the catalog when it is done.
struct GridStore {
    BlockArray<CatalogGrid> grids;
    std::vector<LevelIds> digests;
    std::vector<LargeBlock> blocks;
    // The bytes used in the last block.
    std::size_t lastBlockUsed = 0;
    // The grid of each valid level, in reading order.
    std::vector<uint32_t> levelGrids;
    // The grids by a hash of their cells (which are compared, so that no file made to collide
    // can give a level another level's grid) and by their form keys (a grid whose key another
    // grid has is digested), told apart by the top bit.
    KeyTable keys;
    // The hashes of the cells of the batch being stored.
    std::vector<uint32_t> batchHashes;
    // The working room of the identities and form keys of the grids stored.
    IdScratch idScratch;
};

constexpr uint32_t formKeyBit = 0x80000000u;

const char* stored_cells(const std::vector<LargeBlock>& blocks, uint64_t offset) {
    return blocks[offset / cellBlockSize].get() + offset % cellBlockSize;
}

// Computes the identities of grid `index` unless they are known.
void digest_grid(GridStore& store, uint32_t index) {
    CatalogGrid& grid = store.grids[index];
    if (grid.digests != CatalogGrid::notDigested) {
        return;
    }
    const Level level = {const_cast<char*>(stored_cells(store.blocks, grid.cellsOffset)), grid.rows,
                         grid.cols};
    LevelIds ids;
    level_ids(&level, &ids, store.idScratch);
    grid.digests = static_cast<uint32_t>(store.digests.size());
    store.digests.push_back(ids);
}

// A new grid whose form key is yet to be looked up: the look-up waits for the next grid, so
// that the key's slot can be fetched meanwhile.
struct PendingKey {
    bool waiting = false;
    uint32_t grid = 0;
    uint32_t key = 0;
};

void look_up_form_key(GridStore& store, PendingKey& pending) {
    if (!pending.waiting) {
        return;
    }
    pending.waiting = false;
    const int64_t other =
        find_or_add(store.keys, pending.key, pending.grid, [](uint32_t) { return true; });
    if (other >= 0) {
        digest_grid(store, static_cast<uint32_t>(other));
        digest_grid(store, pending.grid);
    }
}

void prefetch_slot(const KeyTable& table, uint32_t key) {
    if (table.slots != nullptr) {
        __builtin_prefetch(&table.slots[key & (table.size - 1)]);
    }
}

// Files the next valid level, whose grid is `level` and the hash of its cells `hash`: a grid
// met before is shared, a new one kept; the grids that more than one level has, and those
// whose form key another grid has, are digested.
void store_grid(GridStore& store, const Level* level, uint32_t hash, PendingKey& pending) {
    const std::size_t size =
        static_cast<std::size_t>(level->rows) * static_cast<std::size_t>(level->cols);
    const uint32_t index = static_cast<uint32_t>(store.grids.size());
    const int64_t same =
        find_or_add(store.keys, hash, index, [&store, level, size](uint32_t other) {
            const CatalogGrid& grid = store.grids[other];
            return grid.rows == level->rows && grid.cols == level->cols &&
                   std::memcmp(stored_cells(store.blocks, grid.cellsOffset), level->cells, size) ==
                       0;
        });
    if (same >= 0) {
        store.levelGrids.push_back(static_cast<uint32_t>(same));
        digest_grid(store, static_cast<uint32_t>(same));
        return;
    }
    if (store.blocks.empty() || store.lastBlockUsed + size > cellBlockSize) {
        store.blocks.push_back(new_large_block(std::max(cellBlockSize, size)));
        store.lastBlockUsed = 0;
    }
    CatalogGrid grid;
    grid.cellsOffset = (store.blocks.size() - 1) * cellBlockSize + store.lastBlockUsed;
    grid.rows = level->rows;
    grid.cols = level->cols;
    std::memcpy(store.blocks.back().get() + store.lastBlockUsed, level->cells, size);
    store.lastBlockUsed += size;
    store.grids.push_back(grid);
    store.levelGrids.push_back(index);
    uint64_t key = 0;
    form_key(level, &key, store.idScratch);
    const uint32_t formKey = static_cast<uint32_t>(key ^ key >> 32) | formKeyBit;
    prefetch_slot(store.keys, formKey);
    look_up_form_key(store, pending);
    pending = {true, index, formKey};
}

// Grids handed over together: their sizes, and their cells one after another.
struct GridBatch {
    std::vector<std::pair<int32_t, int32_t>> sizes;
    std::vector<char> cells;
};

// How many grids ahead the slots of their hashes are fetched.
constexpr std::size_t prefetchDistance = 8;

void store_batch(GridStore& store, const GridBatch& batch) {
    std::vector<uint32_t>& hashes = store.batchHashes;
    hashes.clear();
    std::size_t offset = 0;
    for (const auto& size : batch.sizes) {
        hashes.push_back(grid_hash(batch.cells.data() + offset, size.first, size.second) &
                         ~formKeyBit);
        offset += static_cast<std::size_t>(size.first) * static_cast<std::size_t>(size.second);
    }
    for (std::size_t i = 0; i < prefetchDistance && i < hashes.size(); i++) {
        prefetch_slot(store.keys, hashes[i]);
    }
    PendingKey pending;
    offset = 0;
    for (std::size_t i = 0; i < hashes.size(); i++) {
        if (i + prefetchDistance < hashes.size()) {
            prefetch_slot(store.keys, hashes[i + prefetchDistance]);
        }
        const auto& size = batch.sizes[i];
        const Level level = {const_cast<char*>(batch.cells.data() + offset), size.first,
                             size.second};
        store_grid(store, &level, hashes[i], pending);
        offset += static_cast<std::size_t>(size.first) * static_cast<std::size_t>(size.second);
    }
    look_up_form_key(store, pending);
}

// A batch is handed over at this many grids or cells, whichever comes first.
constexpr std::size_t gridBatchSize = 256;
constexpr std::size_t cellBatchSize = 32 << 10;
// With this many batches waiting the walk waits too: the thread that stores them is behind.
constexpr std::size_t maxWaiting = 8;

// The grids handed from the walk to the thread that stores them, in reading order. Batches
// once stored come back to be filled again, so that their memory serves the whole walk.
struct GridWork {
    BatchQueue<GridBatch> queue{maxWaiting};
    // False when the walk stores its grids itself (a single processor).
    bool threaded = false;
    // The batch the walk is filling.
    GridBatch filling;
    GridStore store;
};

void hand_over(GridWork& work) {
    if (work.filling.sizes.empty()) {
        return;
    }
    if (work.threaded) {
        hand_over_batch(work.queue, work.filling);
    } else {
        store_batch(work.store, work.filling);
    }
    work.filling.sizes.clear();
    work.filling.cells.clear();
}

// Stores the batches in turn until none is left and the walk is done: the storing thread.
void store_batches(void* gridWork) {
    GridWork& work = *static_cast<GridWork*>(gridWork);
    GridBatch batch;
    bool holdsBatch = false;
    while (take_batch(work.queue, batch, holdsBatch)) {
        holdsBatch = true;
        store_batch(work.store, batch);
    }
}

// Catalogues a level read; true when it is valid, and then its grid is to be stored.
bool take_level(LevelCatalog& catalog, CatalogState& state, const WalkedLevel& walked) {
    catalog.levelsRead++;
    if (walked.validity != 0) {
        catalog.invalidLevels++;
        reset_state(state);
        return false;
    }
    CatalogLevel entry;
    entry.file = static_cast<uint32_t>(catalog.files.size() - 1);
    entry.levelNumber = walked.levelNumber;
    entry.firstLine = walked.firstLine;
    entry.lastLine = walked.lastLine;
    store_text(catalog, state.lastComment, entry.titleOffset, entry.titleLength);
    entry.authorOffset = catalog.texts.size();
    catalog.levels.push_back(entry);
    reset_state(state);
    state.lastLevel = static_cast<int64_t>(catalog.levels.size() - 1);
    return true;
}

}  // namespace

WalkOutcome build_catalog(Frontend* frontend, const std::string& folder, LevelCatalog& catalog,
                          const std::function<void(const std::string&)>& skipped,
                          const WalkChoices& choices, RunStats* stats) {
    CatalogState state;
    GridWork work;
    Thread storer;
    work.threaded = processor_count() > 1 && start_thread(store_batches, &work, &storer);
    WalkCalls calls;
    calls.file = [&](const std::string& path) {
        catalog.files.push_back(path);
        reset_state(state);
        if (stats != nullptr) {
            stats_begin_file(*stats, path);
        }
    };
    calls.level = [&](const WalkedLevel& walked) {
        if (stats != nullptr) {
            stats_count_level(*stats, counted_level(walked.level, walked.validity == 0));
        }
        if (!take_level(catalog, state, walked)) {
            return;
        }
        const Level* level = walked.level;
        GridBatch& batch = work.filling;
        batch.sizes.emplace_back(level->rows, level->cols);
        batch.cells.insert(batch.cells.end(), level->cells,
                           level->cells + static_cast<std::size_t>(level->rows) *
                                              static_cast<std::size_t>(level->cols));
        if (batch.sizes.size() >= gridBatchSize || batch.cells.size() >= cellBatchSize) {
            hand_over(work);
        }
    };
    calls.otherLine = [&](const char* text) { take_other_line(catalog, state, text); };
    calls.skipped = skipped;
    calls.choices = choices;
    const WalkOutcome outcome = walk_collections(frontend, folder, calls);

    hand_over(work);
    if (work.threaded) {
        finish_batches(work.queue);
        join_thread(storer);
    }
    GridStore& store = work.store;
    for (std::size_t i = 0; i < catalog.levels.size(); i++) {
        catalog.levels[i].grid = store.levelGrids[i];
    }
    catalog.grids = std::move(store.grids);
    catalog.digests = std::move(store.digests);
    catalog.cellBlocks = std::move(store.blocks);
    return outcome;
}

const CatalogGrid& catalog_grid_of(const LevelCatalog& catalog, std::size_t index) {
    return catalog.grids[catalog.levels[index].grid];
}

const char* catalog_cells(const LevelCatalog& catalog, std::size_t index) {
    return stored_cells(catalog.cellBlocks, catalog_grid_of(catalog, index).cellsOffset);
}

Level* catalog_grid(const LevelCatalog& catalog, std::size_t index) {
    const CatalogGrid& grid = catalog_grid_of(catalog, index);
    Level* level = allocate_level(grid.rows, grid.cols);
    std::memcpy(level->cells, catalog_cells(catalog, index),
                static_cast<std::size_t>(grid.rows) * static_cast<std::size_t>(grid.cols));
    return level;
}

LevelIds catalog_ids(const LevelCatalog& catalog, std::size_t index) {
    const CatalogGrid& grid = catalog_grid_of(catalog, index);
    if (grid.digests != CatalogGrid::notDigested) {
        return catalog.digests[grid.digests];
    }
    const Level level = {const_cast<char*>(catalog_cells(catalog, index)), grid.rows, grid.cols};
    IdScratch scratch;
    LevelIds ids;
    level_ids(&level, &ids, scratch);
    return ids;
}

std::string catalog_title(const LevelCatalog& catalog, std::size_t index) {
    const CatalogLevel& entry = catalog.levels[index];
    return catalog.texts.substr(entry.titleOffset, entry.titleLength);
}

std::string catalog_author(const LevelCatalog& catalog, std::size_t index) {
    const CatalogLevel& entry = catalog.levels[index];
    return catalog.texts.substr(entry.authorOffset, entry.authorLength);
}
