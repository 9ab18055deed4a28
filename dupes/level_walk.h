// level_walk.h: walks a folder tree and reads its collection files as a search does, handing
// every level and every other line to the caller.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/frontend.h"
#include "collection/level_query.h"
#include "grid/level.h"
#include "report/search_report.h"

// One level as the collection reader cut it.
struct WalkedLevel {
    // The collection file, and the level's place in it.
    const std::string* path = nullptr;
    int64_t levelNumber = 0;
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    // The level as read, owned by the walk and released after the call; and its validity code
    // (0 valid, 1 to 4 as validate_level gives them).
    const Level* level = nullptr;
    int validity = 0;
};

// How far a walk has come, for a front end to show while it waits: written by the walk's thread,
// read by any.
struct WalkProgress {
    std::atomic<int64_t> files{0};
    std::atomic<int64_t> levels{0};
    // What the run does after the walk: 0 while it walks, then the stages of dupesStage.
    std::atomic<int> stage{0};
};

// How the duplicate finder walks, besides its folder.
struct WalkChoices {
    // Set to end the walk after the entry in hand; the walk goes to its end when null.
    const std::atomic<int>* stop = nullptr;
    // A row error passes over only the level it is in, and the walk goes on (--keep-going).
    bool keepGoing = false;
    // The folder given may be one collection file instead (the command line's).
    bool rootMayBeFile = false;
    // Only the levels that pass this filter (--where) are handed on; none when null. The lines
    // between levels are handed on all the same, in their order.
    const LevelQuery* filter = nullptr;
    // Counts the files and levels read; none when null.
    WalkProgress* progress = nullptr;
};

struct WalkCalls {
    // A collection file is about to be read.
    std::function<void(const std::string& path)> file;
    // A level has been read.
    std::function<void(const WalkedLevel& level)> level;
    // A line that is not part of a level (between levels, or the one that ended a level), with
    // its LF if it had one.
    std::function<void(const char* text)> otherLine;
    // A collection file that could not be opened, with the reason.
    std::function<void(const std::string& message)> skipped;
    WalkChoices choices;
};

struct WalkOutcome {
    // False when a level row ended the walk early, as it ends a search: a tab, a row too long
    // or a level too tall; `message` is then the search's error line for it, without its line
    // end.
    bool complete = true;
    std::string message;
    int64_t files = 0;
    // With keepGoing: the levels passed over (and the files that could not be opened), in the
    // order met; the walk is then not complete either.
    std::vector<PassedOver> passedOver;
};

// Walks `folder` as a search does (collection/walk.h), reading every collection file with
// the collection reader. Titles, and a path too long, go to `frontend` as in a search.
WalkOutcome walk_collections(Frontend* frontend, const std::string& folder, const WalkCalls& calls);
