// level_catalog.cpp: builds the catalog of levels from a walk, taking titles and authors from
// the lines around each level.
#include "dupes/level_catalog.h"

#include <cstring>

namespace {

// The text after the first of `markers` in `line`, trimmed; false when none is there.
bool text_after_marker(const std::string& line, const char* const* markers, std::string& text) {
    for (const char* const* marker = markers; *marker != nullptr; marker++) {
        const std::size_t at = line.find(*marker);
        if (at != std::string::npos) {
            const std::size_t start = line.find_first_not_of(' ', at + std::strlen(*marker));
            text = start == std::string::npos ? std::string() : line.substr(start);
            return true;
        }
    }
    return false;
}

std::string trimmed_line(const char* text) {
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' ||
                             line.back() == '\t')) {
        line.pop_back();
    }
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : line.substr(start);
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
    const std::string line = trimmed_line(text);
    if (line.empty()) {
        return;
    }
    std::string value;
    if (text_after_marker(line, titleMarkers, value)) {
        if (state.lastLevel >= 0 && !state.titleFromMarker) {
            CatalogLevel& level = catalog.levels[static_cast<std::size_t>(state.lastLevel)];
            store_text(catalog, value, level.titleOffset, level.titleLength);
            state.titleFromMarker = true;
        }
    } else if (text_after_marker(line, authorMarkers, value)) {
        if (state.lastLevel >= 0 && !state.authorSeen) {
            CatalogLevel& level = catalog.levels[static_cast<std::size_t>(state.lastLevel)];
            store_text(catalog, value, level.authorOffset, level.authorLength);
            state.authorSeen = true;
        }
    } else if (line[0] == ';') {
        state.lastComment = trimmed_line(line.c_str() + 1);
    }
}

void take_level(LevelCatalog& catalog, CatalogState& state, const WalkedLevel& walked) {
    catalog.levelsRead++;
    CatalogLevel entry;
    if (walked.validity != 0 || !level_ids(walked.level, &entry.ids)) {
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
    entry.gridOffset = catalog.grids.size();
    catalog.grids.append(walked.level->cells, static_cast<std::size_t>(entry.rows) *
                                                  static_cast<std::size_t>(entry.cols));
    store_text(catalog, state.lastComment, entry.titleOffset, entry.titleLength);
    entry.authorOffset = catalog.texts.size();
    catalog.levels.push_back(entry);
    state = CatalogState();
    state.lastLevel = static_cast<int64_t>(catalog.levels.size() - 1);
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
    return walk_collections(frontend, folder, calls);
}

Level* catalog_grid(const LevelCatalog& catalog, std::size_t index) {
    const CatalogLevel& entry = catalog.levels[index];
    Level* level = allocate_level(entry.rows, entry.cols);
    std::memcpy(level->cells, catalog.grids.data() + entry.gridOffset,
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
