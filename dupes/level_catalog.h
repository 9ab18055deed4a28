// level_catalog.h: what the duplicate finder keeps of every valid level read: where it stands,
// its title and author, its identities and its grid, in a few shared arrays.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dupes/level_id.h"
#include "dupes/level_walk.h"
#include "grid/level.h"

struct CatalogLevel {
    uint32_t file = 0;
    int64_t levelNumber = 0;
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    // The grid as read: rows x cols cells at gridOffset of LevelCatalog::grids (catalog_cells);
    // levels with the same grid share one.
    uint64_t gridOffset = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    // Title and author: lengths of texts at their offsets in LevelCatalog::texts.
    uint64_t titleOffset = 0;
    uint64_t authorOffset = 0;
    uint32_t titleLength = 0;
    uint32_t authorLength = 0;
    LevelIds ids;
};

// The grids are kept in blocks of gridBlockSize bytes, a grid wholly in one block, so that
// storing one never moves the others (threads read them while the walk goes on).
constexpr uint64_t gridBlockSize = 1 << 20;

struct LevelCatalog {
    std::vector<std::string> files;
    // The valid levels in reading order (a deque: growing it moves none of them).
    std::deque<CatalogLevel> levels;
    std::vector<std::unique_ptr<char[]>> grids;
    // The bytes used in the last block of grids.
    std::size_t lastBlockUsed = 0;
    std::string texts;
    // Every level read, valid or not, and the invalid ones (left out of `levels`).
    int64_t levelsRead = 0;
    int64_t invalidLevels = 0;
};

// Reads every collection file below `folder` into `catalog`, which starts empty. The title of a
// level is the text after "Title:" in a line that follows it, or else the last comment line (one
// starting with ";") before it; its author the text after "Author:" in a line that follows it
// (either marker in lower, capitalized or upper case). `skipped` hears of files that could not
// be opened; `frontend` gets what a search would show of the walk. The identities are computed
// on the other processors while the walk goes on, and on all of them once it is done; a level
// whose grid an earlier one has takes that one's grid and identities, so each grid is kept once.
WalkOutcome build_catalog(Frontend* frontend, const std::string& folder, LevelCatalog& catalog,
                          const std::function<void(const std::string&)>& skipped);

// The cells of level `index`, row-major, as read.
const char* catalog_cells(const LevelCatalog& catalog, std::size_t index);
// Returns a new Level holding the grid of level `index`, as read; released with free_level.
Level* catalog_grid(const LevelCatalog& catalog, std::size_t index);
std::string catalog_title(const LevelCatalog& catalog, std::size_t index);
std::string catalog_author(const LevelCatalog& catalog, std::size_t index);
