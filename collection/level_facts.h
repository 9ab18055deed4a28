// level_facts.h: what a filter may ask of a level (its size, its pieces, its floor and the
// player's reach), counted on the level as the reader cut it.
#pragma once

#include <cstdint>
#include <vector>

#include "collection/collection_reader.h"
#include "collection/level_query.h"
#include "grid/level.h"
#include "grid/reach.h"

// The working room of level_facts, kept from one level to the next by its one caller.
struct FactsScratch {
    ReachScratch reach;
    std::vector<unsigned char> outside;
    std::vector<int64_t> stack;
    std::vector<char> ringed;
};

// Fills the numbers of `facts` for `level` with the verdict `code`: the size, the verdict, and
// those of the properties whose bits are set in `uses` (bit 1 << property), the others left as
// they are.
// width and height are the level's columns and rows as cut; boxes count "$" and "*", goals ".",
// "*" and "+", boxes_on_goals "*", walls "#"; floor is every cell inside the walls that is not a
// wall (boxes, goals and the player's cell among them), a cell being outside when a path of
// cells that are not walls joins it to the grid's edge; reach is the cells the first player
// walks to without pushing, its own included (0 without a player); valid is 1 for a valid
// level. `level` is not changed.
void level_facts(const Level* level, LevelCheck code, uint32_t uses, FactsScratch& scratch,
                 LevelFacts* facts);

// What the counting of a level owes: the level, its verdict and the room to count in.
struct OwedFacts {
    const Level* level = nullptr;
    LevelCheck code = levelValid;
    FactsScratch* scratch = nullptr;
};
// Fills the size and the verdict of `facts`, and leaves the counts that `uses` asks for owed, to
// be counted from `owed` (which must stay while the facts are read) when a filter reads them.
void owe_level_facts(const OwedFacts& owed, uint32_t uses, LevelFacts* facts);
