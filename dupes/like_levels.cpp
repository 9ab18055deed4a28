// like_levels.cpp: finds the levels nearest to a query in one walk of a tree, keeping a running
// list of the best found for each query and passing over, on counts alone, every level that
// cannot enter it.
//
// Why the counts pass over no level that belongs in the list. The matcher compares two forms
// cell by cell, and a cell agrees only where both hold the same character; so at any placement
// the cells that agree are at most, for each kind of cell (wall, floor, goal, box, box on goal),
// the smaller of the two forms' counts of it, summed over the kinds. Facing rows (or columns)
// bound it the same way line by line, whatever part of the lines the placement overlaps, so the
// largest such sum over the row offsets (and over the column offsets) of an orientation bounds
// every placement of that orientation; and no placement agrees in more cells than the two
// overlap in. Each bound is thus at least the cells that agree at the best placement, and a
// level is passed over only when its bound, over the larger form's cells, does not beat the
// share of the level last in a full list. The list's last share only rises, so a level passed
// over could not have beaten any later last either. The matcher is then asked only for
// placements that reach the last share (rounded down to a whole per cent), and of those the best
// counts, so no better placement is missed.
//
// The tiers: levels with the same text, Exact-Id or Unique-Id have playable forms that are the
// same grid up to an orientation (and the player's place, which is lifted off), so the same sides
// and the same counts of each kind of cell. Only levels whose form has the query's sides and
// counts can share an identity with it; only theirs are computed.
#include "dupes/like_levels.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include "dupes/duplicate_groups.h"
#include "dupes/level_catalog.h"
#include "dupes/level_compare.h"
#include "dupes/level_id.h"
#include "dupes/near_duplicates.h"
#include "dupes/playable_form.h"
#include "grid/orientation.h"
#include "match/compiled_pattern.h"

namespace {

// A playable form with its player lifted off, and its counts of each kind of cell: of the whole
// form, and (once `lines` is set) of each row and each column.
struct Shape {
    WrittenGrid form;
    PlayablePlace place;
    int64_t cells = 0;
    int32_t counts[cellKinds] = {};
    bool lines = false;
    std::vector<uint16_t> rowCounts;
    std::vector<uint16_t> colCounts;
};

// Writes the lifted playable form of `level` into `shape` with its counts; false when the level
// has no player.
bool make_shape(const Level* level, ReachScratch& reach, Shape& shape) {
    if (!write_playable_form(level, reach, shape.form, &shape.place)) {
        return false;
    }
    char& player = shape.form.text[static_cast<std::size_t>(shape.place.player)];
    player = player == '+' ? '.' : ' ';
    shape.cells = static_cast<int64_t>(shape.form.rows) * shape.form.cols;
    shape.lines = false;
    // Eight cells at a time, one kind after another; what is left of the cells (the line ends
    // are not cells) is of the last kind.
    const char* text = shape.form.text.data();
    const int64_t size = static_cast<int64_t>(shape.form.size());
    int64_t counted = 0;
    for (int k = 0; k + 1 < cellKinds; k++) {
        const char kinds[2] = {kindCharacters[k], '\0'};
        shape.counts[k] = static_cast<int32_t>(count_cells(text, size, kinds));
        counted += shape.counts[k];
    }
    shape.counts[cellKinds - 1] = static_cast<int32_t>(shape.cells - counted);
    return true;
}

void count_lines(Shape& shape) {
    if (shape.lines) {
        return;
    }
    const int32_t rows = shape.form.rows;
    const int32_t cols = shape.form.cols;
    shape.rowCounts.assign(static_cast<std::size_t>(rows) * cellKinds, 0);
    shape.colCounts.assign(static_cast<std::size_t>(cols) * cellKinds, 0);
    const char* text = shape.form.text.data();
    for (int32_t r = 0; r < rows; r++) {
        const char* row = text + r * shape.form.stride();
        for (int32_t c = 0; c < cols; c++) {
            const int kind = kind_of(row[c]);
            shape.rowCounts[static_cast<std::size_t>(r) * cellKinds + kind]++;
            shape.colCounts[static_cast<std::size_t>(c) * cellKinds + kind]++;
        }
    }
    shape.lines = true;
}

bool same_sides_and_counts(const Shape& a, const Shape& b) {
    return std::min(a.form.rows, a.form.cols) == std::min(b.form.rows, b.form.cols) &&
           std::max(a.form.rows, a.form.cols) == std::max(b.form.rows, b.form.cols) &&
           std::equal(std::begin(a.counts), std::end(a.counts), std::begin(b.counts));
}

// The cells of each kind the two forms have in common.
int64_t common_cells(const Shape& a, const Shape& b) {
    int64_t common = 0;
    for (int k = 0; k < cellKinds; k++) {
        common += std::min(a.counts[k], b.counts[k]);
    }
    return common;
}

// The orientations of `pattern` in which the cells that may agree with `other` reach `needed`:
// those whose overlap is large enough, and where some row offset and some column offset leave
// enough (both forms with their line counts). The rows' answer depends only on whether the
// orientation swaps the sides and reverses the lines, and so does the columns': each is worked
// out once.
unsigned orientations_reaching(const Shape& pattern, const Shape& other, int64_t needed) {
    int rowsReach[2][2] = {{-1, -1}, {-1, -1}};
    int colsReach[2][2] = {{-1, -1}, {-1, -1}};
    unsigned mask = 0;
    for (int o = 0; o < orientationCount; o++) {
        const Orientation& orientation = orientations[o];
        const bool swap = orientation.swapsSides;
        const int32_t turnedRows = swap ? pattern.form.cols : pattern.form.rows;
        const int32_t turnedCols = swap ? pattern.form.rows : pattern.form.cols;
        const int64_t overlap = static_cast<int64_t>(std::min(turnedRows, other.form.rows)) *
                                std::min(turnedCols, other.form.cols);
        if (overlap < needed) {
            continue;
        }
        int& rows = rowsReach[swap][orientation.reversesRows];
        if (rows < 0) {
            rows = some_offset_reaches(swap ? pattern.colCounts : pattern.rowCounts,
                                       orientation.reversesRows, other.rowCounts,
                                       static_cast<double>(needed));
        }
        if (rows == 0) {
            continue;
        }
        int& cols = colsReach[swap][orientation.reversesCols];
        if (cols < 0) {
            cols = some_offset_reaches(swap ? pattern.rowCounts : pattern.colCounts,
                                       orientation.reversesCols, other.colCounts,
                                       static_cast<double>(needed));
        }
        if (cols != 0) {
            mask |= 1u << o;
        }
    }
    return mask;
}

// Nearer first: the lower tier, then (near levels) the larger share, then the one read first.
bool nearer(const LikeFound& a, const LikeFound& b) {
    if (a.tier != b.tier) {
        return a.tier < b.tier;
    }
    const int64_t left = a.matched * b.cells;
    const int64_t right = b.matched * a.cells;
    if (left != right) {
        return left > right;
    }
    return a.readOrder < b.readOrder;
}

// What one query brings to the walk: its level, its lifted form, its identities, and its list.
struct Query {
    Level* level = nullptr;
    Shape shape;
    LevelIds ids;
    // The query as the matcher's pattern, made for `percent` (-1: not made yet).
    CompiledPattern pattern;
    int percent = -1;
    LikeResult* result = nullptr;
};

// Whether a near level with `matched` cells agreeing of `cells` would enter the list of
// `query`, whose levels are all read before it.
bool would_enter(const Query& query, int top, int64_t matched, int64_t cells) {
    const std::vector<LikeFound>& found = query.result->found;
    if (found.size() < static_cast<std::size_t>(top)) {
        return true;
    }
    const LikeFound& last = found.back();
    return last.tier == tierNear && matched * last.cells > last.matched * cells;
}

// The fewest cells agreeing, of `cells`, with which a near level would enter the list of
// `query` (0 while it is not full); -1 when none can.
int64_t cells_to_enter(const Query& query, int top, int64_t cells) {
    const std::vector<LikeFound>& found = query.result->found;
    if (found.size() < static_cast<std::size_t>(top)) {
        return 0;
    }
    const LikeFound& last = found.back();
    if (last.tier != tierNear) {
        return -1;
    }
    return last.matched * cells / last.cells + 1;
}

// The whole per cent a placement must reach to enter the list of `query` (0 while it is not
// full); -1 when no near level can enter it.
int entry_percent(const Query& query, int top) {
    const std::vector<LikeFound>& found = query.result->found;
    if (found.size() < static_cast<std::size_t>(top)) {
        return 0;
    }
    const LikeFound& last = found.back();
    if (last.tier != tierNear) {
        return -1;
    }
    return static_cast<int>(last.matched * 100 / last.cells);
}

void insert_found(LikeResult& result, int top, LikeFound found) {
    std::vector<LikeFound>& list = result.found;
    const auto at = std::upper_bound(list.begin(), list.end(), found, nearer);
    if (at == list.end() && list.size() >= static_cast<std::size_t>(top)) {
        return;
    }
    list.insert(at, std::move(found));
    if (list.size() > static_cast<std::size_t>(top)) {
        list.pop_back();
    }
}

Level* level_from_rows(const std::vector<std::string>& rows) {
    const int32_t cols = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    Level* level = allocate_level(static_cast<int32_t>(rows.size()), cols);
    for (std::size_t r = 0; r < rows.size(); r++) {
        std::memcpy(level->cells + r * static_cast<std::size_t>(cols), rows[r].data(),
                    static_cast<std::size_t>(cols));
    }
    return level;
}

std::vector<std::string> rows_of(const Level* level) {
    std::vector<std::string> rows;
    for (int32_t r = 0; r < level->rows; r++) {
        rows.emplace_back(level->cells + static_cast<std::size_t>(r) * level->cols,
                          static_cast<std::size_t>(level->cols));
    }
    return rows;
}

// The titles of the levels of a walk, taken as the duplicate finder's catalog takes them.
struct TitleWatch {
    // The last comment line since the last level, without its ";".
    std::string lastComment;
    // A level was read and no "Title:" line has named it yet.
    bool titleOpen = false;
};

// The title a level just read gets from the lines before it.
std::string title_before(TitleWatch& watch) {
    std::string title = std::move(watch.lastComment);
    watch.lastComment.clear();
    watch.titleOpen = true;
    return title;
}

// True, with `title` set, when `text` names the title of the level read last.
bool title_after(TitleWatch& watch, const char* text, std::string& title) {
    std::string words;
    switch (read_catalog_line(text, words)) {
        case catalogLineTitle:
            if (!watch.titleOpen) {
                return false;
            }
            title = std::move(words);
            watch.titleOpen = false;
            return true;
        case catalogLineComment:
            watch.lastComment = std::move(words);
            return false;
        default:
            return false;
    }
}

void forget_level(TitleWatch& watch) {
    watch.lastComment.clear();
    watch.titleOpen = false;
}

// The walk over the tree: the queries, the working room kept from level to level, and the counts.
struct LikeWalk {
    std::vector<Query> queries;
    int top = 20;
    LikeCounts* counts = nullptr;
    TitleWatch titles;
    const std::string* path = nullptr;
    // The valid levels read, and the place of the last one among them.
    uint64_t validRead = 0;
    uint64_t lastValid = UINT64_MAX;
    Shape shape;
    IdScratch ids;
    ReachScratch reach;
};

// The level found, `comparison` of the larger form (the query's when `queryIsPattern`) over the
// smaller, described as seen from the tree's level `tree`.
LikeFound describe_found(const Query& query, const Shape& tree, const LevelComparison& comparison,
                         bool queryIsPattern) {
    LikeFound found;
    found.matched = comparison.matched;
    found.cells = std::max(query.shape.cells, tree.cells);
    found.orientation =
        queryIsPattern ? comparison.orientation : orientations[comparison.orientation].inverse;
    const GridCell queryOrigin = query.shape.place.origin;
    const GridCell treeOrigin = tree.place.origin;
    for (const ComparedCell& cell : comparison.differences) {
        LikeDifference difference;
        const int32_t patternRow =
            cell.patternRow + (queryIsPattern ? queryOrigin : treeOrigin).row;
        const int32_t patternCol =
            cell.patternCol + (queryIsPattern ? queryOrigin : treeOrigin).col;
        const int32_t otherRow = cell.levelRow + (queryIsPattern ? treeOrigin : queryOrigin).row;
        const int32_t otherCol = cell.levelCol + (queryIsPattern ? treeOrigin : queryOrigin).col;
        difference.row = queryIsPattern ? otherRow : patternRow;
        difference.col = queryIsPattern ? otherCol : patternCol;
        difference.queryRow = queryIsPattern ? patternRow : otherRow;
        difference.queryCol = queryIsPattern ? patternCol : otherCol;
        difference.here = queryIsPattern ? cell.levelCell : cell.patternCell;
        difference.there = queryIsPattern ? cell.patternCell : cell.levelCell;
        found.differences.push_back(difference);
    }
    return found;
}

// The tier the tree's level shares with `query` (its identities computed in `ids` on first
// need), or tierNear.
int shared_tier(LikeWalk& walk, const Query& query, const Level* level, LevelIds& ids,
                bool& identified) {
    if (!identified) {
        if (!level_ids(level, &ids, walk.ids)) {
            return tierNear;
        }
        identified = true;
        walk.counts->identified++;
    }
    if (ids.text == query.ids.text) {
        return tierSameText;
    }
    if (ids.exact == query.ids.exact) {
        return tierSameExactId;
    }
    if (ids.unique == query.ids.unique) {
        return tierSameUniqueId;
    }
    return tierNear;
}

// Compares the tree's level, read valid, with every query, and enters it where it is near enough.
void take_tree_level(LikeWalk& walk, const WalkedLevel& walked) {
    LikeCounts& counts = *walk.counts;
    counts.levelsRead++;
    if (walked.validity != 0) {
        counts.invalidLevels++;
        forget_level(walk.titles);
        return;
    }
    const uint64_t order = walk.validRead++;
    std::string title = title_before(walk.titles);
    walk.lastValid = order;
    Shape& tree = walk.shape;
    if (!make_shape(walked.level, walk.reach, tree)) {
        return;
    }
    LevelIds ids;
    bool identified = false;
    Level* treeGrid = nullptr;
    for (Query& query : walk.queries) {
        const bool queryIsPattern = query.shape.cells >= tree.cells;
        const int64_t cells = std::max(query.shape.cells, tree.cells);
        int tier = tierNear;
        if (same_sides_and_counts(query.shape, tree)) {
            tier = shared_tier(walk, query, walked.level, ids, identified);
        }
        unsigned mask = (1u << orientationCount) - 1;
        int percent = 100;
        if (tier == tierNear) {
            percent = entry_percent(query, walk.top);
            if (percent < 0 ||
                !would_enter(query, walk.top, common_cells(query.shape, tree), cells)) {
                counts.passedOnCounts++;
                continue;
            }
            const int64_t needed = cells_to_enter(query, walk.top, cells);
            if (needed > 0) {
                count_lines(tree);
                mask = orientations_reaching(queryIsPattern ? query.shape : tree,
                                             queryIsPattern ? tree : query.shape, needed);
            }
            if (mask == 0) {
                counts.passedOnLines++;
                continue;
            }
        }
        if (treeGrid == nullptr) {
            treeGrid = level_of(tree.form);
        }
        counts.compared++;
        LevelComparison comparison;
        bool alike = false;
        if (queryIsPattern) {
            if (query.percent != percent) {
                query.pattern = whole_level_pattern(query.level, percent);
                query.percent = percent;
            }
            alike = compare_levels_best(query.pattern, treeGrid, mask, &comparison);
        } else {
            CompiledPattern pattern = whole_level_pattern(treeGrid, percent);
            alike = compare_levels_best(pattern, query.level, mask, &comparison);
        }
        if (!alike && tier == tierNear) {
            continue;
        }
        LikeFound found;
        if (alike) {
            found = describe_found(query, tree, comparison, queryIsPattern);
        }
        found.tier = tier;
        if (tier != tierNear) {
            found.matched = cells;
            found.cells = cells;
        } else if (!would_enter(query, walk.top, found.matched, found.cells)) {
            continue;
        }
        found.readOrder = order;
        found.level.file = *walked.path;
        found.level.levelNumber = walked.levelNumber;
        found.level.firstLine = walked.firstLine;
        found.level.lastLine = walked.lastLine;
        found.level.title = title;
        found.level.rows = rows_of(walked.level);
        insert_found(*query.result, walk.top, std::move(found));
    }
    free_level(treeGrid);
}

// A line between levels: the title of the level read last may follow it.
void take_tree_line(LikeWalk& walk, const char* text) {
    std::string title;
    if (!title_after(walk.titles, text, title)) {
        return;
    }
    for (Query& query : walk.queries) {
        for (LikeFound& found : query.result->found) {
            if (found.readOrder == walk.lastValid) {
                found.level.title = title;
            }
        }
    }
}

}  // namespace

double like_percentage(const LikeFound& found) {
    return static_cast<double>(found.matched) * 100.0 / static_cast<double>(found.cells);
}

WalkOutcome read_like_queries(Frontend* frontend, const std::string& file,
                              const WalkChoices& choices,
                              const std::function<void(const std::string&)>& skipped,
                              std::vector<LikeLevel>& queries, int64_t* invalid) {
    TitleWatch titles;
    bool lastKept = false;
    WalkCalls calls;
    calls.choices = choices;
    calls.choices.progress = nullptr;
    calls.file = [](const std::string&) {};
    calls.skipped = skipped;
    calls.level = [&](const WalkedLevel& walked) {
        lastKept = false;
        if (walked.validity != 0) {
            (*invalid)++;
            forget_level(titles);
            return;
        }
        LikeLevel query;
        query.file = *walked.path;
        query.levelNumber = walked.levelNumber;
        query.firstLine = walked.firstLine;
        query.lastLine = walked.lastLine;
        query.title = title_before(titles);
        query.rows = rows_of(walked.level);
        queries.push_back(std::move(query));
        lastKept = true;
    };
    calls.otherLine = [&](const char* text) {
        std::string title;
        if (title_after(titles, text, title) && lastKept) {
            queries.back().title = title;
        }
    };
    return walk_collections(frontend, file, calls);
}

WalkOutcome find_like_levels(Frontend* frontend, const std::string& folder,
                             const WalkChoices& choices, const std::vector<LikeLevel>& queries,
                             int top, const std::function<void(const std::string&)>& skipped,
                             std::vector<LikeResult>& results, LikeCounts& counts) {
    results.assign(queries.size(), LikeResult{});
    LikeWalk walk;
    walk.top = std::max(top, 1);
    walk.counts = &counts;
    walk.queries.resize(queries.size());
    for (std::size_t q = 0; q < queries.size(); q++) {
        Query& query = walk.queries[q];
        results[q].query = queries[q];
        query.result = &results[q];
        Level* read = level_from_rows(queries[q].rows);
        if (make_shape(read, walk.reach, query.shape)) {
            query.level = level_of(query.shape.form);
            count_lines(query.shape);
            level_ids(read, &query.ids, walk.ids);
        }
        free_level(read);
    }
    // A query without a player (not a valid level) finds nothing.
    walk.queries.erase(std::remove_if(walk.queries.begin(), walk.queries.end(),
                                      [](const Query& query) { return query.level == nullptr; }),
                       walk.queries.end());
    WalkCalls calls;
    calls.choices = choices;
    calls.file = [](const std::string&) {};
    calls.skipped = skipped;
    calls.level = [&walk](const WalkedLevel& walked) {
        walk.path = walked.path;
        take_tree_level(walk, walked);
    };
    calls.otherLine = [&walk](const char* text) { take_tree_line(walk, text); };
    const WalkOutcome outcome = walk_collections(frontend, folder, calls);
    for (Query& query : walk.queries) {
        free_level(query.level);
    }
    return outcome;
}
