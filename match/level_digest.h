// level_digest.h: what a level holds, in a few words, so that a search for many patterns can
// pass over at once the patterns that cannot occur in it: how many cells of each level
// character it has, and which two characters stand side by side somewhere (in a row or a
// column, in either order, so that the answer is the same for all eight orientations).
#pragma once

#include <cstdint>
#include <vector>

#include "grid/level.h"
#include "match/compiled_pattern.h"

// The characters a digest tells apart: the seven of a level, and one for any other.
constexpr int digestChars = 8;

struct LevelDigest {
    int64_t counts[digestChars] = {};
    // The cells of each set of characters (bit c: character c).
    int64_t countOfSet[1 << digestChars] = {};
    // Bit x * digestChars + y (and y * digestChars + x): characters x and y are neighbours.
    uint64_t neighbours = 0;
    // Bit (a << 9 | b << 6 | c << 3 | d) of the 4,096: the level has a block of two rows
    // "ab" over "cd" somewhere.
    uint64_t blocks[64] = {};
};

// What a pattern needs of a level, from its counted cells.
struct PatternDigest {
    // Each distinct set of level characters its cells accept (bit c: character c), and how many
    // of its cells accept that set.
    std::vector<std::pair<uint8_t, int64_t>> sets;
    // The cells a placement must match (the pattern's threshold).
    double required = 0.0;
    // With no mismatch allowed: for each two neighbouring cells, the neighbours bits that satisfy
    // them, of which a level must have one.
    bool exact = false;
    std::vector<uint64_t> neighbourMasks;
    // With no mismatch allowed: for the most telling blocks of 2 x 2 counted cells, every block
    // of level characters, in any orientation, that satisfies it; a level must hold one of each.
    std::vector<std::vector<uint16_t>> blockCodes;
};

LevelDigest digest_level(const Level* level);
PatternDigest digest_pattern(const CompiledPattern& pattern);
// False when no placement of any orientation of the pattern can match in the level: too few
// cells of the kinds it needs, or, for an exact pattern, two neighbouring cells of it that no two
// neighbouring cells of the level satisfy. True says nothing.
bool digest_may_match(const PatternDigest& pattern, const LevelDigest& level);
