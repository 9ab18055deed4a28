// fast_pattern.h: what the fast matcher prepares once per search from a pattern's orientations
// and thresholds: each orientation's counted cells with the set of level characters each one
// accepts, and the limits that let a scan give up early.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// The most sets of level characters a pattern may have for the bitboards; a pattern with more
// is matched by the literal matcher.
constexpr std::size_t maxFastSets = 64;

// The level characters that satisfy a pattern character: the level cells of match_tile, and the
// character itself when it is none of them.
struct FastSet {
    char chars[8] = {};
    int count = 0;
    // Where each of `chars` stands in FastPattern::chars, when that is not empty.
    unsigned char charIndex[8] = {};
    // Counted cells of one orientation with this set.
    int64_t cells = 0;
};

// One counted cell of an orientation: where it lies and which level cells satisfy it.
struct FastCell {
    int32_t row;
    int32_t col;
    // Index into FastPattern::sets.
    int32_t set;
    // row * (number of sets) + set: where the cell's row mask lies among a level row's masks.
    int32_t key;
};

// One orientation: its counted cells, rarest sets first.
struct FastVariant {
    bool present = false;
    // The earlier orientation with the same cells, or -1: such an orientation is not scanned,
    // since it cannot match where the earlier one did not.
    int sameAs = -1;
    std::vector<FastCell> cells;
    // Counted cells in the first r rows (rowsBefore[r]) and the first c columns (colsBefore[c]):
    // how many cells a window of the orientation can hold when the level is smaller than it.
    std::vector<int32_t> rowsBefore;
    std::vector<int32_t> colsBefore;
};

struct FastPattern {
    // False until prepared for the pattern's thresholds; the literal matcher answers until then.
    bool ready = false;
    FastVariant variants[8];
    // Counted cells of one orientation.
    int64_t countedCells = 0;
    // A placement with more mismatching cells than this is never accepted.
    int64_t mismatchLimit = 0;
    // Whether to count a level's cells of each set, to rule out at once a level that cannot
    // hold enough matching cells.
    bool countLevelCells = false;
    // The distinct sets of level characters that pattern cells accept, and the sets each
    // character is in.
    std::vector<FastSet> sets;
    std::array<uint64_t, 256> setsOfChar{};
    // The distinct characters of all sets, when there are at most 32 of them (else empty): a
    // level is compared with each once, and a set's cells are the union of its characters'.
    std::vector<char> chars;
    // Nonzero when the sets are a table shared with the other patterns of a library
    // (share_fast_sets): a level's bitboards made for one of them serve them all.
    uint64_t sharedTable = 0;
};
