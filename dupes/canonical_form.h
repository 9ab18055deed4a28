// canonical_form.h: the canonical form of a playable form: the same for all eight orientations
// of a level and for every start of its player within his area.
#pragma once

#include <cstdint>
#include <vector>

#include "dupes/playable_form.h"
#include "grid/level.h"
#include "grid/reach.h"

// The working room of write_canonical_form, owned by the caller and kept from one form to the
// next (one for each thread).
struct CanonicalScratch {
    // The playable form with its player lifted off.
    WrittenGrid lifted;
    // The texts of the orientations that may be the canonical form.
    std::vector<char> orientedTexts;
    ReachScratch reach;
};

// Writes into `canonical` the canonical form of the written playable form `playable`, whose
// player stands at index `player` of its text (-1: none). The player is lifted off and, in each
// of the eight orientations, put back on the first cell in row-major order of the area he reaches
// without pushing (floor and goals from his cell); of the eight grids written as rows the
// smallest by byte order is the canonical form.
void write_canonical_form(const WrittenGrid& playable, int64_t player, CanonicalScratch& scratch,
                          WrittenGrid& canonical);

// Returns a new Level: the canonical form of the playable form `playable` (as playable_form
// returns it). The caller releases the result with free_level.
Level* canonical_form(const Level* playable);
