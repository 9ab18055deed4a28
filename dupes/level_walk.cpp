// level_walk.cpp: the duplicate finder's walk over a folder tree: the search's walk, collection
// reader and validation, with the levels handed to the caller instead of the matcher.
#include "dupes/level_walk.h"

#include "collection/collection_reader.h"
#include "collection/fast_collection_reader.h"
#include "collection/level_facts.h"
#include "collection/walk.h"
#include "grid/markers.h"
#include "report/report_text.h"

namespace {

RowError row_error_of(ReadResult result) {
    return result == readTabError     ? rowHasTab
           : result == readRowTooLong ? rowTooLong
                                      : levelTooTall;
}

// The filter of a walk, and a level it holds back until the lines after it are read: a filter
// on the title or the author reads them there.
struct WalkFilter {
    const LevelQuery* query = nullptr;
    FactsScratch scratch;
    bool holds = false;
    LevelPtr held;
    WalkedLevel walked;
    std::vector<std::string> lines;
    LevelNames names;
};

bool passes(WalkFilter& filter, const WalkedLevel& walked) {
    LevelFacts facts;
    OwedFacts owed;
    owed.level = walked.level;
    owed.code = static_cast<LevelCheck>(walked.validity);
    owed.scratch = &filter.scratch;
    owe_level_facts(owed, filter.query->uses, &facts);
    facts.numbers[propLevel] = walked.levelNumber;
    facts.title = filter.names.title.c_str();
    facts.author = filter.names.author.c_str();
    facts.file = walked.path->c_str();
    return level_query_passes(*filter.query, facts);
}

// Hands on the level held back, when it passes, and the lines read after it.
void hand_on_held(WalkFilter& filter, const WalkCalls& calls) {
    if (filter.held == nullptr) {
        return;
    }
    filter.walked.level = filter.held.get();
    if (passes(filter, filter.walked)) {
        calls.level(filter.walked);
    }
    filter.held.reset();
    for (const std::string& line : filter.lines) {
        calls.otherLine(line.c_str());
    }
    filter.lines.clear();
}

// Hands on a level read, through the filter when there is one.
void take_level(WalkFilter& filter, const WalkCalls& calls, const WalkedLevel& walked,
                const char* endLine) {
    hand_on_held(filter, calls);
    if (filter.query == nullptr) {
        calls.level(walked);
        calls.otherLine(endLine);
        return;
    }
    filter.names = LevelNames();
    if (!filter.holds) {
        if (passes(filter, walked)) {
            calls.level(walked);
        }
        calls.otherLine(endLine);
        return;
    }
    filter.held.reset(allocate_and_copy_level(walked.level));
    filter.walked = walked;
    filter.lines.emplace_back(endLine);
    take_level_names(filter.names, endLine);
}

// Reads one collection file, opened by the walk; true when a row error ends the walk.
bool read_file(const std::string& path, CollectionReader* reader, const WalkCalls& calls,
               WalkOutcome& outcome) {
    if (reader == nullptr) {
        calls.skipped("cannot open \"" + path + "\"");
        if (calls.choices.keepGoing) {
            PassedOver passed;
            passed.path = path;
            outcome.passedOver.push_back(passed);
            outcome.complete = false;
        }
        return false;
    }
    reader->keepGoing = calls.choices.keepGoing;
    outcome.files++;
    WalkProgress* progress = calls.choices.progress;
    if (progress != nullptr) {
        progress->files.fetch_add(1, std::memory_order_relaxed);
    }
    calls.file(path);
    bool endsWalk = false;
    WalkFilter filter;
    filter.query = calls.choices.filter;
    filter.holds = filter.query != nullptr &&
                   (filter.query->uses & ((1u << propTitle) | (1u << propAuthor))) != 0;
    const std::function<void(const char*)> otherLine = [&filter, &calls](const char* text) {
        if (filter.held != nullptr) {
            filter.lines.emplace_back(text);
            take_level_names(filter.names, text);
            return;
        }
        calls.otherLine(text);
    };
    for (;;) {
        LevelRead read;
        const ReadResult result = read_next_level_fast(reader, &read, otherLine);
        if (result == readEndOfFile) {
            break;
        }
        // A row error begins another level: the one held back has all its lines.
        if (result != readLevel) {
            hand_on_held(filter, calls);
        }
        if (result != readLevel && calls.choices.keepGoing) {
            // The reader passed over the rest of the level; its end line is read as any other.
            PassedOver passed;
            passed.path = path;
            passed.levelNumber = read.levelNumber;
            passed.firstLine = read.firstLine;
            passed.lastLine = read.lastLine;
            passed.line = read.errorLine;
            passed.error = row_error_of(result);
            outcome.passedOver.push_back(passed);
            outcome.complete = false;
            calls.otherLine(read.endLine);
            continue;
        }
        if (result != readLevel) {
            std::string text = row_error_text(row_error_of(result), read.errorLine, path.c_str());
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                text.pop_back();
            }
            outcome.complete = false;
            outcome.message = text;
            endsWalk = true;
            break;
        }
        WalkedLevel walked;
        walked.path = &path;
        walked.levelNumber = read.levelNumber;
        walked.firstLine = read.firstLine;
        walked.lastLine = read.lastLine;
        walked.level = read.level;
        walked.validity = read.code;
        if (progress != nullptr) {
            progress->levels.fetch_add(1, std::memory_order_relaxed);
        }
        take_level(filter, calls, walked, read.endLine);
        free_level(read.level);
    }
    hand_on_held(filter, calls);
    close_collection(reader);
    return endsWalk;
}

}  // namespace

WalkOutcome walk_collections(Frontend* frontend, const std::string& folder,
                             const WalkCalls& calls) {
    WalkOutcome outcome;
    const std::atomic<int> never{0};
    WalkRules rules;
    rules.rootMayBeFile = calls.choices.rootMayBeFile;
    walk_collection_files(frontend, folder, rules,
                          calls.choices.stop != nullptr ? *calls.choices.stop : never,
                          [&calls, &outcome](const std::string& path, CollectionReader* reader) {
                              return read_file(path, reader, calls, outcome);
                          });
    return outcome;
}
