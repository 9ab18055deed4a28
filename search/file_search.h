// file_search.h: searches one collection file and reports its matches and invalid levels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "collection/collection_reader.h"
#include "grid/markers.h"
#include "match/matcher.h"
#include "search/search_run.h"

// What the search of one file leaves to the run.
enum FileOutcome {
    fileDone,
    // The run must end: a row error, or the first match with FirstMatch on.
    fileEndsRun,
};

// A level held back until the lines after it are read: a filter asks for its title or author.
struct HeldLevel {
    LevelPtr level;
    LevelRead read;
    std::string endLine;
    // The lines after it that a match would show, in order, its end line not among them.
    std::vector<std::string> shownLines;
};

// The state of one file's search.
struct FileSearch {
    // Set while the lines after a shown match may still be shown.
    bool afterMatch = false;
    // Set once the run must end after this file.
    bool endsRun = false;
    // The title and author of the level in hand, from the first title and author lines after it
    // (its end line first); empty when it has none or the filter does not ask.
    LevelNames names;
    HeldLevel held;
};

// A pattern of a library found in a level: its place in the library, the placement found
// (in the level as read, or in its player's area when the pattern normalizes), and with a search
// for the best placement, how many placements pass.
struct LibraryFind {
    int32_t patternIndex = 0;
    int64_t placementsPassing = 0;
    MatchResult match;
};

// How a level read fared against the run's pattern, or its library.
struct LevelMatch {
    // False when Normalize found no player: the level is searched no further.
    bool normalized = true;
    bool matched = false;
    // The placement found; with a library, `stopped` alone, when a stop cut the level short.
    MatchResult match;
    // With a library: the patterns found, in the library's order. The level is left as read.
    std::vector<LibraryFind> finds;
};

// The pane's line for a collection file at `path` that cannot be opened.
std::string open_error_text(const char* path);

// Searches the collection file at `path` with the run's pattern and options, reporting to the
// run's sinks.
FileOutcome search_file(SearchRun& run, const char* path);
// Searches it as search_file does, from `reader`, the file opened by open_collection (null
// when it could not be opened), and closes the reader.
FileOutcome search_opened_file(SearchRun& run, const char* path, CollectionReader* reader);

// The steps of one file's search, in the order its reader meets them. search_file takes them
// from its own reader; the search that reads ahead takes them as the reading thread recorded
// them.
// The file was opened.
void begin_file_search(SearchRun& run, const char* path, FileSearch& file);
// A line between levels (or the one that ended a level's rows) was read.
void take_between_line(SearchRun& run, FileSearch& file, const char* text);
// A level was read: as search_level. `read.level` stays the caller's.
bool take_level(SearchRun& run, const char* path, const LevelRead& read, FileSearch& file,
                const LevelMatch* matched = nullptr);
// A row error ends the file and the run; with keepGoing, the level it was in is passed over and
// the file goes on. True when the file goes on.
bool take_row_error(SearchRun& run, const char* path, const LevelRead& read, ReadResult result,
                    FileSearch& file);
// The collection file at `path` could not be opened: said in the pane, and, with keepGoing,
// passed over.
void take_unopened_file(SearchRun& run, const char* path);
// The file was read to its end, or left. A level held back is searched first.
FileOutcome end_file_search(SearchRun& run, const char* path, FileSearch& file);

// Reports, matches and shows one level read from `path`. `read.level` stays the caller's;
// Normalize may change it. Returns true when the file must be left (a stop was requested, or the
// run ends). When `matched` is given, the level was already normalized and matched, by
// match_read_level, and `read.level` is what that left.
bool search_level(SearchRun& run, const char* path, const LevelRead& read, FileSearch& file,
                  const LevelMatch* matched = nullptr);

// Whether a search with `options` matches a level read (else it reports it as invalid).
bool is_level_searched(const SearchOptions& options, const LevelRead& read);
// Normalizes `level` when the request asks for it and matches it against the request's
// pattern, as search_level does; with a library, matches a copy normalized for the patterns that
// ask for it, and leaves `level` as read. Safe on another thread than the search's while the run
// goes on: it only reads the request, and `boards` are the calling thread's own.
LevelMatch match_read_level(const RunRequest& request, Level* level, LevelBoards& boards);

// True when a line that follows a shown match is shown: a line with a title or author marker,
// or any line with Debug on.
bool is_shown_after_match(const SearchOptions& options, const char* text);
