// level_id.h: the identities by which the duplicate finder groups levels: the text of the rows,
// the Exact-Id of the playable form and the Boxhound Unique-Id of the canonical form.
#pragma once

#include <cstdint>
#include <string>

#include "dupes/canonical_form.h"
#include "dupes/playable_form.h"
#include "grid/level.h"
#include "grid/reach.h"

// A 64-bit identity: the first 16 hex digits of an MD5 digest, read as a number.
using LevelId = uint64_t;

// The identities of one level.
struct LevelIds {
    // A 64-bit hash of the rows as read, each without its trailing spaces.
    LevelId text = 0;
    // MD5 of the written rows of the playable form.
    LevelId exact = 0;
    // MD5 of the written rows of the canonical form.
    LevelId unique = 0;
};

// The working room of the identities and form keys, owned by the caller and kept from one level
// to the next: one for each thread that computes them.
struct IdScratch {
    ReachScratch reach;
    WrittenGrid playable;
    WrittenGrid canonical;
    CanonicalScratch canonicalWork;
};

// Computes the three identities of `level`; false (and `ids` unchanged) when it holds no player.
bool level_ids(const Level* level, LevelIds* ids, IdScratch& scratch);

// A key of the canonical form of `level`, by which a level can be known to have no Unique-Id
// (nor Exact-Id) of another without their digests: the shorter and the longer side of the
// playable form and, for each kind of cell but wall (the player lifted off), how many there are
// and two sums over their places that no turn or mirror changes. Levels with the same
// Unique-Id have the same key. False (and `key` unchanged) when the level holds no player.
bool form_key(const Level* level, uint64_t* key, IdScratch& scratch);

// The Exact-Id of `level`, or false when it holds no player.
bool exact_id(const Level* level, LevelId* id);
// The Boxhound Unique-Id of `level`, or false when it holds no player.
bool unique_id(const Level* level, LevelId* id);

// The identity as 16 upper-case hex digits.
std::string format_level_id(LevelId id);
// Appends the identity's 16 digits to `text`.
void append_level_id(std::string& text, LevelId id);
