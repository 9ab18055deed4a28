// level_digest.h: what a level holds, in a few words, so that a search for many patterns can
// pass over at once the patterns that cannot occur in it: how many cells of each level
// character it has, which two characters stand side by side somewhere (in a row or a column,
// in either order, so that the answer is the same for all eight orientations), which three stand
// in a line or in a corner, and which blocks of 2 x 2 characters it holds.
#pragma once

#include <cstdint>
#include <vector>

#include "grid/level.h"
#include "match/compiled_pattern.h"

// The characters a digest tells apart: the seven of a level, and one for any other.
constexpr int digestChars = 8;

struct LevelDigest {
    // Whether the shapes below were made: a digest of counts alone passes over no pattern for
    // its shapes.
    bool shapes = false;
    int64_t counts[digestChars] = {};
    // The cells of each set of characters (bit c: character c).
    int64_t countOfSet[1 << digestChars] = {};
    // Bit x * digestChars + y: characters x and y are neighbours, x left of y in a row or above
    // it in a column (a pattern's masks hold both ways round).
    uint64_t neighbours = 0;
    // Bit (a << 9 | b << 6 | c << 3 | d) of the 4,096: the level has a block of two rows
    // "ab" over "cd" somewhere.
    uint64_t blocks[64] = {};
    // Bit (a << 6 | b << 3 | c) of the 512: the level has three characters in a line, a then b
    // then c, left to right in a row or top to bottom in a column (`lines`); or a character a
    // with b and c beside it, one in its row and one in its column, b the lower of the two
    // (`corners`).
    uint64_t lines[8] = {};
    uint64_t corners[8] = {};
};

// The most of each kind of need a pattern's digest keeps: it is checked for every level, so it
// is kept small and in one piece.
constexpr int digestSets = 16;
constexpr int digestNeighbourMasks = 6;
constexpr int digestBlocks = 4;
constexpr int digestTriples = 4;
constexpr int digestBlockCodes = 96;

// What a pattern needs of a level, from its counted cells.
struct PatternDigest {
    // The cells a placement must match (the pattern's threshold), and each distinct set of level
    // characters its cells accept (bit c: character c) with how many of its cells accept it;
    // when a pattern has more sets than are kept, `required` is 0 and nothing is counted.
    double required = 0.0;
    int setCount = 0;
    uint8_t setChars[digestSets] = {};
    int32_t setCells[digestSets] = {};
    // The shapes of its counted cells a level must hold: for the most telling of its pairs of
    // neighbouring cells, the `neighbours` bits that satisfy them, of which a level must have
    // one; for its three counted cells in a line or in a corner, the bits of `lines` or
    // `corners` that satisfy them; for its blocks of 2 x 2 counted cells, every block code of
    // level characters that satisfies one, in any orientation, of which a level must hold one.
    // With no mismatch allowed, a level must hold them all; with mismatches allowed, they are
    // shapes no two of which share a cell, and a level may go without `shapesMissed` of them
    // (the mismatches a placement may have).
    int neighbourCount = 0;
    uint64_t neighbourMasks[digestNeighbourMasks] = {};
    int tripleCount = 0;
    bool tripleIsCorner[digestTriples] = {};
    uint64_t tripleMasks[digestTriples][8] = {};
    int shapesMissed = 0;
    int blockCount = 0;
    int blockCodeCount[digestBlocks] = {};
    uint16_t blockCodes[digestBlocks][digestBlockCodes] = {};
};

// The digest of `level`: its counts always, the rest (its neighbours, lines, corners and blocks)
// when `shapes` asks for it.
LevelDigest digest_level(const Level* level, bool shapes);
PatternDigest digest_pattern(const CompiledPattern& pattern);
// Whether the pattern asks more of a level than counts: whether a level's shapes are needed.
bool digest_has_shapes(const PatternDigest& pattern);
// False when no placement of any orientation of the pattern can match in the level: too few
// cells of the kinds it needs, or, for an exact pattern, two neighbouring cells of it that no two
// neighbouring cells of the level satisfy. True says nothing.
bool digest_may_match(const PatternDigest& pattern, const LevelDigest& level);
