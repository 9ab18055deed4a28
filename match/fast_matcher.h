// fast_matcher.h: answers as the literal matcher does, with the same accepted orientation,
// placement and matchedCount, but tests 64 column offsets at once on bitboards of the level.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "grid/level.h"
#include "match/compiled_pattern.h"
#include "match/fast_pattern.h"
#include "match/matcher.h"

// Bitboards of one level, which match_level_fast makes and keeps from level to level so that
// their buffers grow to the largest level once. A thread that matches owns its own and passes
// it to every call: no two threads share one. (Not a thread_local: MinGW's runtime frees those
// at a thread's end before their destructors run.)
//
// The level's cells are first classified as one run, row after row: bit n of run[s * runWords
// + n / 64] is set when cell n is in set s. Row r of set s is then masks[(r * sets + s) * words
// ...]: the run's `words` words from bit r * cols. A level of at most 64 columns has one word a
// row, which also holds the rows below it as far as it reaches; one wider than 64 columns has
// one word more than it needs, for the two-word shift. Bits past the row's end belong to cells
// no placement offset reaches.
//
// A level of at most 32 columns is scanned `pack` = 64 / cols rows at once: row r + t of set s
// lies in bits t * cols .. t * cols + cols - 1 of row r's word, so that one shift tests that
// many placement rows. The bits a shift carries from one row into the row before it land on
// column offsets that no placement has.
struct LevelBoards {
    int32_t words = 0;
    int32_t pack = 1;
    std::size_t runWords = 0;
    std::vector<uint64_t> run;
    std::vector<uint64_t> masks;
    // The level cells of each set.
    int64_t available[maxFastSets] = {};
    // What the boards were made for, when that was a table of sets shared by the patterns of a
    // library: the table, the level and the level's turn (`turn` taken from `levelTurn`, which
    // begin_level_boards moves on); 0 and null when they were made for one pattern alone.
    uint64_t table = 0;
    const Level* level = nullptr;
    uint64_t turn = 0;
    uint64_t levelTurn = 0;
};

// Prepares pattern.fast from the orientations and the thresholds of `pattern`; called by
// derive_match_counts.
void prepare_fast_pattern(CompiledPattern& pattern);

// match_level's answer, found faster: true when some orientation of the pattern occurs in
// `level`, and then `result` holds the orientation, placement and matchedCount that
// match_level accepts. After a "no", `result` need not hold what match_level leaves there. A
// pattern not prepared, or one with Debug on (whose diagnostics the literal matcher writes), is
// matched by match_level itself. A stop request is looked at before every row of placements,
// as match_level does. `boards` is the calling thread's own.
bool match_level_fast(const CompiledPattern& pattern, const Level* level, MatchResult* result,
                      LevelBoards& boards);

// Gives the prepared patterns of a library one table of sets, the union of theirs, when it holds
// at most maxFastSets: the bitboards match_level_fast makes of a level for one of them then serve
// the others on the same level, instead of each classifying the level again. Nothing else
// changes in what they match.
void share_fast_sets(const std::vector<CompiledPattern*>& patterns);
// A new level is in hand: bitboards made for the one before are made again, even where the new
// level lies at the same address. Called for each level of a search with patterns that share a
// table.
void begin_level_boards(LevelBoards& boards);
