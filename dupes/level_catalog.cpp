// level_catalog.cpp: builds the catalog of levels from a walk, taking titles and authors from
// the lines around each level.
#include "dupes/level_catalog.h"

#include <algorithm>
#include <cstring>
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
    if (catalog.grids.empty() || catalog.grids.back().size() + size > gridBlockSize) {
        catalog.grids.emplace_back();
        catalog.grids.back().reserve(gridBlockSize);
    }
    std::string& block = catalog.grids.back();
    entry.gridOffset = (catalog.grids.size() - 1) * gridBlockSize + block.size();
    block.append(walked.level->cells, size);
    store_text(catalog, state.lastComment, entry.titleOffset, entry.titleLength);
    entry.authorOffset = catalog.texts.size();
    catalog.levels.push_back(entry);
    state = CatalogState();
    state.lastLevel = static_cast<int64_t>(catalog.levels.size() - 1);
}

// The identities of every level, the levels shared out among the processors.
void compute_ids(LevelCatalog& catalog) {
    const std::size_t workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    auto compute = [&catalog, workers](std::size_t first) {
        for (std::size_t i = first; i < catalog.levels.size(); i += workers) {
            CatalogLevel& entry = catalog.levels[i];
            Level level = {const_cast<char*>(catalog_cells(catalog, i)), entry.rows, entry.cols};
            level_ids(&level, &entry.ids);
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t w = 1; w < workers; w++) {
        threads.emplace_back(compute, w);
    }
    compute(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
}

}  // namespace

WalkOutcome build_catalog(Frontend* frontend, const std::string& folder, LevelCatalog& catalog,
                          const std::function<void(const std::string&)>& skipped) {
    CatalogState state;
    WalkCalls calls;
    calls.file = [&](const std::string& path) {
        catalog.files.push_back(path);
        state = CatalogState();
    };
    calls.level = [&](const WalkedLevel& walked) { take_level(catalog, state, walked); };
    calls.otherLine = [&](const char* text) { take_other_line(catalog, state, text); };
    calls.skipped = skipped;
    const WalkOutcome outcome = walk_collections(frontend, folder, calls);
    compute_ids(catalog);
    return outcome;
}

const char* catalog_cells(const LevelCatalog& catalog, std::size_t index) {
    const uint64_t offset = catalog.levels[index].gridOffset;
    return catalog.grids[offset / gridBlockSize].data() + offset % gridBlockSize;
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
