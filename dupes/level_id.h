// level_id.h: the identities by which the duplicate finder groups levels: the text of the rows,
// the Exact-Id of the playable form and the Boxhound Unique-Id of the canonical form.
#pragma once

#include <cstdint>
#include <string>

#include "grid/level.h"

// A 64-bit identity: the first 16 hex digits of an MD5 digest, read as a number.
using LevelId = uint64_t;

// Returns a new Level: the playable form of `level`. The man is the first "@" or "+" in
// row-major order; every cell he could reach if boxes were no obstacle (four neighbours,
// through floor, goals and boxes) keeps its character, every other cell becomes wall, and the
// grid is cut to the reached cells with exactly one ring of wall around them. nullptr when the
// level holds no man. `level` is not changed; the caller releases the result with free_level.
// When `originRow` and `originCol` are given they receive the place in `level` of the result's
// top-left cell (-1 where the ring of wall lies outside `level`).
Level* playable_form(const Level* level, int32_t* originRow = nullptr,
                     int32_t* originCol = nullptr);

// Returns a new Level: the canonical form of the playable form `playable` (as playable_form
// returns it). The man is lifted off and, in each of the eight orientations, put back on the
// first cell in row-major order of the area he reaches without pushing (floor and goals from
// his cell); of the eight grids written as rows (written_rows) the smallest by byte order is the
// canonical form. The caller releases the result with free_level.
Level* canonical_form(const Level* playable);

// The rows of `level` from top to bottom, each ended with one LF byte (0x0A).
std::string written_rows(const Level* level);

// The identities of one level.
struct LevelIds {
    // A 64-bit hash of the rows as read, each without its trailing spaces.
    LevelId text = 0;
    // MD5 of the written rows of the playable form.
    LevelId exact = 0;
    // MD5 of the written rows of the canonical form.
    LevelId unique = 0;
};

// Computes the three identities of `level`; false (and `ids` unchanged) when it holds no man.
// Threads may compute identities at the same time.
bool level_ids(const Level* level, LevelIds* ids);

// A key of the canonical form of `level`, by which a level can be known to have no Unique-Id
// (nor Exact-Id) of another without their digests: the shorter and the longer side of the
// playable form and, for each kind of cell but wall (the man lifted off), how many there are
// and two sums over their places that no turn or mirror changes. Levels with the same
// Unique-Id have the same key. False (and `key` unchanged) when the level holds no man. Threads
// may compute keys at the same time.
bool form_key(const Level* level, uint64_t* key);

// The Exact-Id of `level`, or false when it holds no man.
bool exact_id(const Level* level, LevelId* id);
// The Boxhound Unique-Id of `level`, or false when it holds no man.
bool unique_id(const Level* level, LevelId* id);

// The identity as 16 upper-case hex digits.
std::string format_level_id(LevelId id);
// Appends the identity's 16 digits to `text`.
void append_level_id(std::string& text, LevelId id);
