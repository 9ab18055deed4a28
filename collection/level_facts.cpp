// level_facts.cpp: counts what a filter may ask of a level.
#include "collection/level_facts.h"

#include <cstring>
#include <initializer_list>

namespace {

// Each property is one bit of `uses`, at the position of its enum value: propFloor is 6, so a mask
// of 64 asks for the floor alone. One shared bit is enough for true.
bool uses_any(uint32_t uses, std::initializer_list<LevelProperty> properties) {
    for (LevelProperty property : properties) {
        if ((uses & (1u << property)) != 0) {
            return true;
        }
    }
    return false;
}

// Sums the set bits of the rows from `top` to `bottom`, both included. A range with `bottom` below
// `top` gives 0.
int64_t count_bits(const uint64_t* rows, int32_t top, int32_t bottom) {
    int64_t count = 0;
    for (int32_t r = top; r <= bottom; r++) {
        count += __builtin_popcountll(rows[r]);
    }
    return count;
}

// count_floor_inside for a grid narrow enough for row masks: the grid is copied inside a ring
// of spaces, with every cell that is not a wall made a space, and filled from a corner of the
// ring: what the fill does not reach is inside.
int64_t count_floor_by_rows(const Level* level, FactsScratch& scratch) {
    // The ring adds one row or column on each side and joins all the edge cells of the level to
    // each other, so one fill from {0, 0} finds every outside cell however many separate openings
    // the walls have.
    const int32_t rows = level->rows + 2;
    const int32_t cols = level->cols + 2;
    std::vector<char>& ringed = scratch.ringed;
    // The buffer is reused between levels, so assign overwrites all of it, the ring included. The
    // widening before the product keeps the size out of 32-bit arithmetic.
    ringed.assign(static_cast<std::size_t>(rows) * cols, ' ');
    int64_t walls = 0;
    for (int32_t r = 0; r < level->rows; r++) {
        const char* row = level->cells + static_cast<int64_t>(r) * level->cols;
        char* to = ringed.data() + static_cast<int64_t>(r + 1) * cols + 1;
        for (int32_t c = 0; c < level->cols; c++) {
            const bool wall = row[c] == '#';
            // Boxes would stop a fill that may not push, and a box standing outside the walls must
            // not shut off the cells behind it. Only walls are therefore kept.
            to[c] = wall ? '#' : ' ';
            walls += wall;
        }
    }
    const GridCells grid = {ringed.data(), cols, rows, cols};
    const RowReach outside =
        fill_reach_by_rows(grid, {0, 0}, FillRule::withoutPushing, scratch.reach);
    // A 3 by 3 level whose 8 border cells are walls has a ringed grid of 25 cells and a ring of 25
    // - 9 = 16. The fill reaches those 16, so the result is 1 - (16 - 16) = 1, the middle cell.
    const int64_t ring =
        static_cast<int64_t>(rows) * cols - static_cast<int64_t>(level->rows) * level->cols;
    const int64_t notWalls = static_cast<int64_t>(level->rows) * level->cols - walls;
    return notWalls - (count_bits(outside.reach, outside.box.top, outside.box.bottom) - ring);
}

// The cells inside the walls that are not walls: those that no path of cells that are not
// walls joins to the grid's edge.
int64_t count_floor_inside(const Level* level, FactsScratch& scratch) {
    // The ring must fit in the row masks too, hence the 2 extra columns. Wider levels are filled
    // cell by cell below, from every edge cell instead of from a ring.
    if (level->cols + 2 <= rowFillWidth) {
        return count_floor_by_rows(level, scratch);
    }
    const int32_t rows = level->rows;
    const int32_t cols = level->cols;
    const int64_t count = static_cast<int64_t>(rows) * cols;
    const char* cells = level->cells;
    std::vector<unsigned char>& outside = scratch.outside;
    outside.assign(static_cast<std::size_t>(count), 0);
    std::vector<int64_t>& stack = scratch.stack;
    stack.clear();
    const auto enter = [&](int64_t index) {
        // A cell is marked before it is pushed, so it enters the stack at most once, though
        // corners are offered by both edge loops and inner cells by several neighbours.
        if (outside[static_cast<std::size_t>(index)] == 0 && cells[index] != '#') {
            outside[static_cast<std::size_t>(index)] = 1;
            stack.push_back(index);
        }
    };
    for (int32_t c = 0; c < cols; c++) {
        enter(c);
        enter(static_cast<int64_t>(rows - 1) * cols + c);
    }
    for (int32_t r = 0; r < rows; r++) {
        enter(static_cast<int64_t>(r) * cols);
        enter(static_cast<int64_t>(r) * cols + cols - 1);
    }
    while (!stack.empty()) {
        const int64_t index = stack.back();
        stack.pop_back();
        // Row and column are worked out again because the index alone hides the row ends: with 100
        // columns, index 100 is the start of row 1, and index 99 is the far end of row 0, not its
        // left neighbour.
        const int32_t row = static_cast<int32_t>(index / cols);
        const int32_t col = static_cast<int32_t>(index % cols);
        if (row > 0) {
            enter(index - cols);
        }
        if (row + 1 < rows) {
            enter(index + cols);
        }
        if (col > 0) {
            enter(index - 1);
        }
        if (col + 1 < cols) {
            enter(index + 1);
        }
    }
    int64_t floor = 0;
    for (int64_t i = 0; i < count; i++) {
        floor += cells[i] != '#' && outside[static_cast<std::size_t>(i)] == 0 ? 1 : 0;
    }
    return floor;
}

// Unlike the floor count, this fills the level as it stands, with its boxes in place. A level
// without a player counts 0, while one with a player counts that cell too.
int64_t count_reach(const Level* level, FactsScratch& scratch) {
    GridCell player;
    if (!first_player_cell(level, &player)) {
        return 0;
    }
    // No ring is added here, so the level's own width is what must fit in the row masks.
    if (level->cols <= rowFillWidth) {
        const RowReach rowReach =
            fill_reach_by_rows(grid_cells(level), player, FillRule::withoutPushing, scratch.reach);
        return count_bits(rowReach.reach, rowReach.box.top, rowReach.box.bottom);
    }
    const CellReach reach =
        fill_reach_by_cells(grid_cells(level), player, FillRule::withoutPushing, scratch.reach);
    const int64_t count = static_cast<int64_t>(level->rows) * level->cols;
    int64_t reached = 0;
    for (int64_t i = 0; i < count; i++) {
        reached += reach.marks[i] == reachedCell ? 1 : 0;
    }
    return reached;
}

}  // namespace

namespace {

// The counts owed until a filter reads them.
constexpr uint32_t countedFacts = (1u << propBoxes) | (1u << propGoals) | (1u << propBoxesOnGoals) |
                                  (1u << propWalls) | (1u << propFloor) | (1u << propReach);

// Called through `facts.count` when a filter reads an owed number. It counts into a separate
// LevelFacts with a single bit asked for and copies back just that number, so numbers already
// counted are not disturbed.
void count_owed(const LevelFacts& facts, LevelProperty property) {
    const OwedFacts& owed = *static_cast<const OwedFacts*>(facts.context);
    const uint32_t bits = 1u << property;
    LevelFacts counted;
    level_facts(owed.level, owed.code, bits, *owed.scratch, &counted);
    for (int p = 0; p <= propLevel; p++) {
        if ((bits >> p & 1) != 0) {
            facts.numbers[p] = counted.numbers[p];
        }
    }
    // Clearing the bit makes later reads take the stored number instead of counting the level
    // again.
    facts.owed &= ~bits;
}

}  // namespace

void owe_level_facts(const OwedFacts& owed, uint32_t uses, LevelFacts* facts) {
    // With no bits asked for, this sets just the width, the height and the verdict, and scans no
    // cells.
    level_facts(owed.level, owed.code, 0, *owed.scratch, facts);
    // The mask drops properties that are never owed, such as the size, the verdict, the level
    // number and the texts. count_owed could not supply the last two, and they are left as the
    // caller set them.
    facts->owed = uses & countedFacts;
    facts->count = count_owed;
    facts->context = &owed;
}

void level_facts(const Level* level, LevelCheck code, uint32_t uses, FactsScratch& scratch,
                 LevelFacts* facts) {
    int64_t* numbers = facts->numbers;
    numbers[propWidth] = level->cols;
    numbers[propHeight] = level->rows;
    numbers[propValid] = code == levelValid ? 1 : 0;
    const int64_t cells = static_cast<int64_t>(level->rows) * level->cols;
    // Each count is its own pass over the cells, made only when asked for. The piece sets overlap:
    // the cells "$*.+" give 2 boxes, 3 goals and 1 box on a goal.
    if (uses_any(uses, {propBoxes})) {
        numbers[propBoxes] = count_cells(level->cells, cells, "$*");
    }
    if (uses_any(uses, {propGoals})) {
        numbers[propGoals] = count_cells(level->cells, cells, ".*+");
    }
    if (uses_any(uses, {propBoxesOnGoals})) {
        numbers[propBoxesOnGoals] = count_cells(level->cells, cells, "*");
    }
    if (uses_any(uses, {propWalls})) {
        numbers[propWalls] = count_cells(level->cells, cells, "#");
    }
    if (uses_any(uses, {propFloor})) {
        numbers[propFloor] = count_floor_inside(level, scratch);
    }
    if (uses_any(uses, {propReach})) {
        numbers[propReach] = count_reach(level, scratch);
    }
}
