// library.h: a library of named patterns, read from the text of one or more library files and
// made ready for a search. A file holds patterns one after another:
//
//     ; A comment: the first character (after blanks) is a semicolon.
//     Pattern: box in a corner
//     Percentage: 100
//     ##
//     #$
//
// A line "Pattern: NAME" (the key in any case) opens a pattern; key lines may follow it
// (Percentage: 1 to 100, AddWall, IgnoreSpace, Normalize and Threshold: 0 or 1; the others come
// from the search's options), then its XSB rows up to the first blank line or the next key line,
// with the wildcard letters, leading and trailing spaces kept, '-' and '_' as floor; or a line
// "Moves: STRING" in place of the rows, for a move-string pattern. Text before the first
// Pattern: line is passed over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/options.h"
#include "match/compiled_pattern.h"
#include "match/level_digest.h"

// One pattern as a library file states it.
struct LibraryEntry {
    std::string name;
    // Where it was read: the file's name as given, and the line of its Pattern: key.
    std::string file;
    int64_t line = 0;
    // Its XSB rows as written, or its move string.
    std::vector<std::string> rows;
    std::string moves;
    // The options it sets itself, each with whether it was given.
    bool hasPercentage = false;
    int32_t percentage = 100;
    bool hasAddWall = false;
    int32_t addWall = 1;
    bool hasIgnoreSpace = false;
    int32_t ignoreSpace = 1;
    bool hasNormalize = false;
    int32_t normalize = 0;
    bool hasThreshold = false;
    int32_t threshold = 0;
};

// Why a library was refused: the file, the line (counted from 1) and the reason.
struct LibraryProblem {
    std::string file;
    int64_t line = 0;
    std::string reason;
};

// "FILE:LINE: REASON", the message of a refused library.
std::string library_problem_text(const LibraryProblem& problem);

// Reads the library file text `text` (named `file` in messages) and appends its patterns to
// `entries`, which may hold those of files read before: a name met twice is refused. False, with
// `problem` set and `entries` as it may be, when the text is refused: a pattern without rows or
// move string, a row holding a character that is no pattern character, an unknown key, a value
// out of range, a key given twice, rows and a move string together, a name given twice, a line
// after the first pattern that is neither a row, a key line, a comment nor blank, a pattern past
// the maxLibraryPatterns-th (counting those of `entries`).
bool read_library_text(const std::string& text, const std::string& file,
                       std::vector<LibraryEntry>& entries, LibraryProblem& problem);

// True when `text` holds a Pattern: key line: it is a library, not one pattern.
bool is_library_text(const std::string& text);

// One pattern of a library, ready for a search.
struct LibraryPattern {
    std::string name;
    // The options it is matched with: the search's, with its own in their place.
    SearchOptions options;
    CompiledPattern pattern;
    // What it needs of a level, to pass over at once the levels that cannot hold it.
    PatternDigest digest;
};

// Makes each entry ready with `options` and its own, as Begin Search makes a pattern ready, with
// its digest, and gives the patterns one table of sets for the fast matcher. False,
// with `problem` naming the entry's Pattern: line, when its rows or moves are refused (too small
// without the added wall, too large, a move string that cannot be played).
bool compile_library(const std::vector<LibraryEntry>& entries, const SearchOptions& options,
                     std::vector<LibraryPattern>& patterns, LibraryProblem& problem);
