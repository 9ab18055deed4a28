// level_catalog.h: what the duplicate finder keeps of every valid level read: where it stands,
// its title and author, and its grid with the grid's identities, each grid kept once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dupes/block_store.h"
#include "dupes/level_id.h"
#include "dupes/level_walk.h"
#include "grid/level.h"
#include "report/level_stats.h"

struct CatalogLevel {
    uint32_t file = 0;
    // The level's grid in LevelCatalog::grids: levels with the same grid share one.
    uint32_t grid = 0;
    int64_t levelNumber = 0;
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    // Title and author: lengths of texts at their offsets in LevelCatalog::texts.
    uint64_t titleOffset = 0;
    uint64_t authorOffset = 0;
    uint32_t titleLength = 0;
    uint32_t authorLength = 0;
};

// One grid as read.
struct CatalogGrid {
    // rows x cols cells at cellsOffset of LevelCatalog::cellBlocks (catalog_cells).
    uint64_t cellsOffset = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    // The grid's identities in LevelCatalog::digests, or notDigested. A grid that no other
    // level has, and whose form key (form_key) no other grid has, shares no identity with
    // another level: its identities are left until a report asks for them (catalog_ids).
    uint32_t digests = notDigested;
    static constexpr uint32_t notDigested = UINT32_MAX;
};

// The grids' cells are kept in large blocks, a grid wholly in one block.
constexpr std::size_t cellBlockSize = largeBlockSize;

struct LevelCatalog {
    std::vector<std::string> files;
    // The valid levels in reading order.
    BlockArray<CatalogLevel> levels;
    // The different grids, in the order their first levels were read.
    BlockArray<CatalogGrid> grids;
    std::vector<LevelIds> digests;
    std::vector<LargeBlock> cellBlocks;
    std::string texts;
    // Every level read, valid or not, and the invalid ones (left out of `levels`).
    int64_t levelsRead = 0;
    int64_t invalidLevels = 0;
};

// Reads every collection file below `folder` into `catalog`, which starts empty. The title of a
// level is the text after "Title:" in a line that follows it, or else the last comment line (one
// starting with ";") before it; its author the text after "Author:" in a line that follows it
// (either marker in lower, capitalized or upper case). `skipped` hears of files that could not
// be opened; `frontend` gets what a search would show of the walk. The grids are kept, and
// their keys and identities computed, on another processor while the walk goes on; a level
// whose grid an earlier one has shares that one's grid. `choices` say how to walk: when it may
// end early, whether it keeps going past row errors, whether the folder may be a file.
// With `stats`, every level read (valid or not) is counted there, file by file (the authors
// are left to the caller, who has the catalog's).
WalkOutcome build_catalog(Frontend* frontend, const std::string& folder, LevelCatalog& catalog,
                          const std::function<void(const std::string&)>& skipped,
                          const WalkChoices& choices = WalkChoices{}, RunStats* stats = nullptr);

// What a line between levels says for the catalog, with its words in `text` (the spaces around
// them taken off): the title (after "Title:", "title:" or "TITLE:"), the author (likewise), a
// comment (after its ";"), or nothing.
enum CatalogLine { catalogLineOther, catalogLineTitle, catalogLineAuthor, catalogLineComment };
CatalogLine read_catalog_line(const char* line, std::string& text);

// The grid of level `index`.
const CatalogGrid& catalog_grid_of(const LevelCatalog& catalog, std::size_t index);
// The cells of level `index`, row-major, as read.
const char* catalog_cells(const LevelCatalog& catalog, std::size_t index);
// Returns a new Level holding the grid of level `index`, as read; released with free_level.
Level* catalog_grid(const LevelCatalog& catalog, std::size_t index);
// The identities of level `index`, computed from its grid when they were left out.
LevelIds catalog_ids(const LevelCatalog& catalog, std::size_t index);
std::string catalog_title(const LevelCatalog& catalog, std::size_t index);
std::string catalog_author(const LevelCatalog& catalog, std::size_t index);
