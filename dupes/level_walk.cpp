// level_walk.cpp: the duplicate finder's walk over a folder tree: the search's walk, collection
// reader and validation, with the levels handed to the caller instead of the matcher.
#include "dupes/level_walk.h"

#include "collection/collection_reader.h"
#include "collection/fast_collection_reader.h"
#include "collection/walk.h"
#include "report/report_text.h"

namespace {

RowError row_error_of(ReadResult result) {
    return result == readTabError     ? rowHasTab
           : result == readRowTooLong ? rowTooLong
                                      : levelTooTall;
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
    calls.file(path);
    bool endsWalk = false;
    for (;;) {
        LevelRead read;
        const ReadResult result = read_next_level_fast(reader, &read, calls.otherLine);
        if (result == readEndOfFile) {
            break;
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
        calls.level(walked);
        free_level(read.level);
        calls.otherLine(read.endLine);
    }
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
