// solution_index.h: finds, for a level, the move strings that solve it among many, by the places
// of the boxes they move, without replaying every string on every level.
//
// A string's shape: replayed from a player at (0, 0) on a board not known, with its capitals as
// the pushes (the LURD rule), the cells its pushed boxes start on (S) and end on (E). A valid
// level's shape: its boxes off goals (X) and its goals without a box (Y), as offsets from its
// player. When the moves, turned by an orientation, solve the level with their capitals as their
// pushes, X = S \ E and Y = E \ S in that orientation: a box off a goal must be pushed, a box
// never pushed stands on a goal, and as many goals as boxes leave no goal empty at the end, so a
// cell a box leaves for good is no goal and a cell one comes to for good is. The index keeps
// the hash of (S \ E, E \ S) in each of the eight orientations, a level looks up its own (X, Y),
// and each string found is replayed on the level (is_lurd_solution), which alone decides.
//
// Strings whose capitals may not be their pushes (all in one case, as the Chinese and arrow
// notations give them, or capitals that contradict themselves: a small letter walking into a box
// that a capital moved, a capital where no box can stand) are matched by their path instead:
// every box off a goal must be pushed, so the player enters its cell, and X lies inside the cells
// the player visits. The index keeps those cells in each orientation, and a level looks up the
// strings whose path covers its first box off a goal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "grid/level.h"
#include "solutions/solution_reader.h"

// One entry of the index: a string (an index into the MoveStrings) in one orientation.
struct SolutionEntry {
    uint64_t key = 0;
    uint32_t moves = 0;
    uint8_t orientation = 0;
};

struct SolutionIndex {
    // By the hash of (S \ E, E \ S) turned, sorted by key.
    std::vector<SolutionEntry> byShape;
    // The strings matched by their path: by each visited cell turned, sorted by key (the cell).
    std::vector<SolutionEntry> byVisitedCell;
    // Their visited cells, sorted, as the moves go (the orientation "as typed"); empty for the
    // others.
    std::vector<std::vector<uint32_t>> visited;
    // The strings matched by their path, in their order.
    std::vector<uint32_t> byPath;
    // Strings that walk farther from their start than any level is large: they solve nothing.
    int64_t tooFar = 0;
};

// A string that solves a level: the moves turned by `orientation` (orientations[]) solve it.
struct SolutionMatch {
    uint32_t moves = 0;
    int orientation = 0;
};

// Builds the index of the strings `moves`.
void build_solution_index(const MoveStrings& moves, SolutionIndex& index);

// The lists a lookup works in, kept from level to level.
struct SolutionLookup {
    std::vector<uint32_t> offGoals;
    std::vector<uint32_t> emptyGoals;
    std::vector<SolutionMatch> candidates;
};

// Appends to `found` every string of `moves` (indexed in `index`) that solves `level`, once, with
// the first orientation, in the order of orientations[], in which it does; in the order of the
// strings. `level` must be valid (one player, as many boxes as goals) and is not changed.
void find_solutions_of_level(const SolutionIndex& index, const MoveStrings& moves,
                             const Level* level, SolutionLookup& lookup,
                             std::vector<SolutionMatch>& found);

// `moves` with each move's direction turned as orientation `orientation` turns a pattern, the
// case of each letter kept.
std::string turned_moves(const std::string& moves, int orientation);
