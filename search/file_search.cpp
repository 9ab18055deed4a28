// file_search.cpp: searches one collection file: reports invalid levels, matches every level
// against the pattern, and reports each match with its placement, its move-string verdict and
// the title and author lines that follow it, to the run's sinks.
#include "search/file_search.h"

#include <functional>
#include <string>

#include "base/output.h"
#include "collection/fast_collection_reader.h"
#include "grid/markers.h"
#include "grid/normalize.h"
#include "grid/xsb_symbols.h"
#include "match/fast_matcher.h"
#include "match/level_digest.h"
#include "match/placement.h"
#include "pattern/solution_check.h"

namespace {

double match_percentage(const CompiledPattern& pattern, const MatchResult& match) {
    const int64_t counted = pattern.countedCells;
    if (counted == 0) {
        return 100.0;
    }
    return static_cast<double>(match.matchedCount) / static_cast<double>(counted) * 100.0;
}

// The report of a level read from `path`, as shown.
LevelReport level_report(const char* path, const LevelRead& read, const Level* shown) {
    LevelReport report;
    report.path = path;
    report.firstLine = read.firstLine;
    report.lastLine = read.lastLine;
    report.levelNumber = read.levelNumber;
    report.level = shown;
    return report;
}

// Shows a line that follows a shown match, when it is one to show.
void show_line_after_match(SearchRun& run, const char* text) {
    if (is_shown_after_match(run.request.options, text)) {
        tell_line_after_match(run.sinks, text);
    }
}

// What follows a reported level, whatever found it: the count, the lines after it, and the end
// of the run at the first match when FirstMatch asks.
void level_found(SearchRun& run, const LevelRead& read, FileSearch& file) {
    run.control.progress.matchesShown++;
    if (run.request.stats) {
        stats_count_match(run.stats);
    }
    file.afterMatch = true;
    if (!is_blank_line(read.endLine)) {
        show_line_after_match(run, read.endLine);
    }
    if (run.request.options.FirstMatch) {
        file.endsRun = true;
    }
}

constexpr uint32_t titleOrAuthor = (1u << propTitle) | (1u << propAuthor);

// Whether the run's filter holds the level back until the lines after it are read.
bool holds_levels(const RunRequest& request) {
    return request.filtered && (request.filter.uses & titleOrAuthor) != 0;
}

// Counts the level for --stats, as the reader cut it. Its author is known when the level was
// held back for the lines after it; else it is owed until they are read.
void count_level(SearchRun& run, const LevelRead& read, FileSearch& file) {
    stats_count_level(run.stats, counted_level(read.level, read.code == levelValid));
    if (holds_levels(run.request)) {
        stats_count_author(run.stats, file.names.author);
    } else {
        run.authorOwed = true;
        take_level_names(file.names, read.endLine);
    }
}

// Counts the author of the level counted last, now that the lines after it are read.
void settle_author(SearchRun& run, const FileSearch& file) {
    if (run.authorOwed) {
        run.authorOwed = false;
        stats_count_author(run.stats, file.names.author);
    }
}

// Whether the level passes the run's filter; the level is as the reader cut it.
bool passes_filter(SearchRun& run, const char* path, const LevelRead& read,
                   const FileSearch& file) {
    const LevelQuery& filter = run.request.filter;
    LevelFacts facts;
    OwedFacts owed;
    owed.level = read.level;
    owed.code = read.code;
    owed.scratch = &run.facts;
    owe_level_facts(owed, filter.uses, &facts);
    facts.numbers[propLevel] = read.levelNumber;
    facts.title = file.names.title.c_str();
    facts.author = file.names.author.c_str();
    facts.file = path;
    return level_query_passes(filter, facts);
}

// The library's patterns found in `level`, each on the level as read or (for the patterns that
// normalize) on its player's area, which is made once, in a copy.
void find_library_patterns(const RunRequest& request, const Level* level, LevelMatch& outcome,
                           LevelBoards& boards) {
    // The level reduced to its player's area, made for the first pattern that needs it.
    LevelPtr normalized;
    bool triedNormalizing = false;
    // What each of the two holds, for passing over the patterns that cannot occur in it.
    begin_level_boards(boards);
    const LevelDigest digest = digest_level(level, request.libraryShapes);
    LevelDigest normalizedDigest;
    for (std::size_t i = 0; i < request.library.size(); i++) {
        const LibraryPattern& entry = request.library[i];
        const Level* grid = level;
        if (entry.options.Normalize) {
            if (!triedNormalizing) {
                triedNormalizing = true;
                normalized.reset(allocate_and_copy_level(level));
                if (!normalize_level_in_place(normalized.get())) {
                    normalized.reset();
                } else {
                    normalizedDigest = digest_level(normalized.get(), request.libraryShapes);
                }
            }
            if (normalized == nullptr) {
                continue;
            }
            grid = normalized.get();
        }
        if (!digest_may_match(entry.digest, grid == level ? digest : normalizedDigest)) {
            continue;
        }
        const CompiledPattern& pattern = entry.pattern;
        LibraryFind find;
        find.patternIndex = static_cast<int32_t>(i);
        const bool found = request.engine.literalReaderAndMatcher
                               ? match_level(pattern, grid, &find.match)
                               : match_level_fast(pattern, grid, &find.match, boards);
        const bool kept =
            found && (!request.bestPlacement ||
                      match_level_best(pattern, grid, &find.match, &find.placementsPassing));
        if (find.match.stopped) {
            outcome.match.stopped = true;
            outcome.finds.clear();
            return;
        }
        if (kept) {
            outcome.finds.push_back(find);
        }
    }
    outcome.matched = !outcome.finds.empty();
}

}  // namespace

bool is_shown_after_match(const SearchOptions& options, const char* text) {
    return options.Debug || holds_marker(text);
}

bool is_level_searched(const SearchOptions& options, const LevelRead& read) {
    return read.code == levelValid || options.IgnoreInvalid;
}

LevelMatch match_read_level(const RunRequest& request, Level* level, LevelBoards& boards) {
    LevelMatch outcome;
    if (!request.library.empty()) {
        find_library_patterns(request, level, outcome, boards);
        return outcome;
    }
    if (request.options.Normalize && !normalize_level_in_place(level)) {
        outcome.normalized = false;
        return outcome;
    }
    const CompiledPattern& pattern = request.pattern;
    outcome.matched = request.engine.literalReaderAndMatcher
                          ? match_level(pattern, level, &outcome.match)
                          : match_level_fast(pattern, level, &outcome.match, boards);
    return outcome;
}

namespace {

// The level of a library search, with the patterns found in it (`matched`, or found here):
// every pattern found is reported with the level, once. False: the file goes on.
bool search_level_in_library(SearchRun& run, const char* path, const LevelRead& read,
                             FileSearch& file, const LevelMatch* matched) {
    const RunRequest& request = run.request;
    Level* level = read.level;
    LevelMatch found;
    if (matched == nullptr) {
        find_library_patterns(request, level, found, run.boards);
        matched = &found;
    }
    if (matched->match.stopped) {
        return true;
    }
    if (matched->finds.empty()) {
        return false;
    }
    // The level reduced to its player's area, for the patterns found there: made again as the
    // finding made it.
    LevelPtr normalized;
    std::vector<PatternHit> hits;
    std::vector<CellMarks> marks;
    if (run.marksWanted) {
        // The hits point into it: it may not move.
        marks.reserve(matched->finds.size());
    }
    for (const LibraryFind& find : matched->finds) {
        const LibraryPattern& entry = request.library[static_cast<std::size_t>(find.patternIndex)];
        const Level* grid = level;
        if (entry.options.Normalize) {
            if (normalized == nullptr) {
                normalized.reset(allocate_and_copy_level(level));
                normalize_level_in_place(normalized.get());
            }
            grid = normalized.get();
        }
        const CompiledPattern& pattern = entry.pattern;
        PatternHit hit;
        hit.placementsPassing = find.placementsPassing;
        hit.name = entry.name.c_str();
        hit.patternIndex = find.patternIndex;
        hit.level = grid;
        hit.normalized = grid != level;
        hit.match = find.match;
        hit.percentage = match_percentage(pattern, find.match);
        hit.orientationName = orientation_name(find.match.variant);
        if (pattern.patternFromLurd) {
            hit.fromMoves = true;
            hit.solves = is_lurd_solution(grid, pattern.lurdString.c_str());
            if (!hit.solves && pattern.invalidLURD && entry.options.LurdMatch) {
                continue;
            }
        }
        if (run.marksWanted) {
            hit.partial = placement_is_partial(pattern, find.match);
            marks.push_back(mark_placement(pattern, grid, find.match));
            hit.marks = &marks.back();
        }
        hits.push_back(hit);
    }
    if (hits.empty()) {
        return false;
    }
    for (const PatternHit& hit : hits) {
        PatternCount& count = run.patternCounts[static_cast<std::size_t>(hit.patternIndex)];
        count.levels++;
        int64_t& lastFile = run.lastFileOfPattern[static_cast<std::size_t>(hit.patternIndex)];
        if (lastFile != run.fileNumber) {
            lastFile = run.fileNumber;
            count.files++;
        }
    }
    LevelReport report = level_report(path, read, level);
    report.hits = &hits;
    report.asRead = level;
    tell_level_reported(run.sinks, report);
    level_found(run, read, file);
    return false;
}

}  // namespace

bool search_level(SearchRun& run, const char* path, const LevelRead& read, FileSearch& file,
                  const LevelMatch* matched) {
    const RunRequest& request = run.request;
    const SearchOptions& options = request.options;
    Level* level = read.level;
    if (!is_level_searched(options, read)) {
        if (request.filtered && !passes_filter(run, path, read, file)) {
            return false;
        }
        if (request.stats) {
            count_level(run, read, file);
        }
        LevelReport report = level_report(path, read, level);
        report.invalidReason = validity_reason(read.code);
        tell_level_reported(run.sinks, report);
        return false;
    }
    // A stop, or the end of the run after a first match, takes effect at the next level that
    // is searched; invalid levels before it are still reported.
    if (run.control.stop || file.endsRun) {
        return true;
    }
    run.control.progress.levelsSearched++;
    if (request.engine.readOnly) {
        return false;
    }
    if (request.filtered && !passes_filter(run, path, read, file)) {
        return false;
    }
    if (request.stats) {
        count_level(run, read, file);
        if (request.statsOnly) {
            return false;
        }
    }
    if (request.selectOnly) {
        LevelReport report = level_report(path, read, level);
        report.selected = true;
        report.asRead = level;
        tell_level_reported(run.sinks, report);
        level_found(run, read, file);
        return false;
    }
    if (!request.library.empty()) {
        return search_level_in_library(run, path, read, file, matched);
    }
    // The level as read, for a sink that copies it, before Normalize may reduce it (a level
    // matched ahead is never one of these: the run keeps levels as read on one thread).
    LevelPtr asRead;
    if (request.levelsAsRead && options.Normalize && matched == nullptr) {
        asRead.reset(allocate_and_copy_level(level));
    }
    const LevelMatch outcome =
        matched != nullptr ? *matched : match_read_level(request, level, run.boards);
    if (!outcome.normalized) {
        return false;
    }
    if (!outcome.matched) {
        // A level cut short by a stop is left unreported, with the file.
        return outcome.match.stopped;
    }
    const CompiledPattern& pattern = request.pattern;
    LevelReport report = level_report(path, read, level);
    report.match = outcome.match;
    if (request.bestPlacement) {
        if (!match_level_best(pattern, level, &report.match, &report.placementsPassing)) {
            return report.match.stopped;
        }
        report.orientationName = orientation_name(report.match.variant);
    }
    report.percentage = match_percentage(pattern, report.match);
    if (pattern.patternFromLurd) {
        report.fromMoves = true;
        report.solves = is_lurd_solution(level, pattern.lurdString.c_str());
        if (!report.solves && pattern.invalidLURD && options.LurdMatch) {
            return false;
        }
    }
    CellMarks marks;
    if (run.marksWanted) {
        report.orientationName = orientation_name(report.match.variant);
        report.partial = placement_is_partial(pattern, report.match);
        marks = mark_placement(pattern, level, report.match);
        report.marks = &marks;
    }
    report.asRead = asRead != nullptr ? asRead.get() : level;
    tell_level_reported(run.sinks, report);
    level_found(run, read, file);
    return false;
}

void begin_file_search(SearchRun& run, const char* path, FileSearch&) {
    run.control.progress.filesSearched++;
    run.fileNumber++;
    if (run.request.stats) {
        stats_begin_file(run.stats, path);
    }
}

namespace {

// Searches the level held back, now that the lines after it are read. True when the file must
// be left.
bool search_held_level(SearchRun& run, const char* path, FileSearch& file) {
    if (file.held.level == nullptr) {
        return false;
    }
    HeldLevel held = std::move(file.held);
    file.held = HeldLevel();
    LevelRead read = held.read;
    read.level = held.level.get();
    read.endLine = held.endLine.c_str();
    file.afterMatch = false;
    const bool leave = search_level(run, path, read, file);
    if (file.afterMatch) {
        for (const std::string& line : held.shownLines) {
            tell_line_after_match(run.sinks, line.c_str());
        }
    }
    file.afterMatch = false;
    return leave;
}

}  // namespace

void take_between_line(SearchRun& run, FileSearch& file, const char* text) {
    if (file.held.level != nullptr) {
        take_level_names(file.names, text);
        if (is_shown_after_match(run.request.options, text)) {
            file.held.shownLines.emplace_back(text);
        }
        return;
    }
    if (run.authorOwed) {
        take_level_names(file.names, text);
    }
    if (file.afterMatch) {
        show_line_after_match(run, text);
    }
}

bool take_level(SearchRun& run, const char* path, const LevelRead& read, FileSearch& file,
                const LevelMatch* matched) {
    if (search_held_level(run, path, file)) {
        return true;
    }
    settle_author(run, file);
    file.afterMatch = false;
    file.names = LevelNames();
    if (holds_levels(run.request)) {
        // Its title and author are in the lines after it: it waits for the next level or the
        // file's end.
        file.held.level.reset(allocate_and_copy_level(read.level));
        file.held.read = read;
        file.held.endLine = read.endLine;
        take_level_names(file.names, read.endLine);
        return false;
    }
    return search_level(run, path, read, file, matched);
}

bool take_row_error(SearchRun& run, const char* path, const LevelRead& read, ReadResult result,
                    FileSearch& file) {
    if (search_held_level(run, path, file)) {
        return false;
    }
    PassedOver passed;
    passed.path = path;
    passed.line = read.errorLine;
    passed.error = result == readTabError     ? rowHasTab
                   : result == readRowTooLong ? rowTooLong
                                              : levelTooTall;
    run.control.cutShort = 1;
    if (run.request.keepGoing) {
        // The reader passed over the rest of the level; the lines after it are not a match's.
        passed.levelNumber = read.levelNumber;
        passed.firstLine = read.firstLine;
        passed.lastLine = read.lastLine;
        run.passedOver.push_back(passed);
        file.afterMatch = false;
        return true;
    }
    RowErrorReport error;
    error.error = passed.error;
    error.path = path;
    error.line = read.errorLine;
    error.rowText = read.errorText;
    tell_row_error(run.sinks, error);
    run.endedOnRowError = true;
    run.rowError = passed;
    file.endsRun = true;
    return false;
}

void take_unopened_file(SearchRun& run, const char* path) {
    tell_passed_over(run.sinks, open_error_text(path).c_str());
    if (run.request.keepGoing) {
        PassedOver passed;
        passed.path = path;
        run.passedOver.push_back(passed);
        run.control.cutShort = 1;
    }
}

FileOutcome end_file_search(SearchRun& run, const char* path, FileSearch& file) {
    search_held_level(run, path, file);
    settle_author(run, file);
    tell_file_ends(run.sinks);
    return file.endsRun ? fileEndsRun : fileDone;
}

std::string open_error_text(const char* path) {
    return output_format("Error in opening input file \"%s\"\r\n", path);
}

FileOutcome search_file(SearchRun& run, const char* path) {
    return search_opened_file(run, path, open_collection(path));
}

FileOutcome search_opened_file(SearchRun& run, const char* path, CollectionReader* reader) {
    FileSearch file;
    if (reader == nullptr) {
        take_unopened_file(run, path);
        return fileDone;
    }
    reader->stop = &run.control.stop;
    reader->keepGoing = run.request.keepGoing;
    begin_file_search(run, path, file);
    const std::function<void(const char*)> betweenLine = [&run, &file](const char* text) {
        take_between_line(run, file, text);
    };
    const bool literal = run.request.engine.literalReaderAndMatcher;
    for (;;) {
        LevelRead read;
        const ReadResult result = literal ? read_next_level(reader, &read, betweenLine)
                                          : read_next_level_fast(reader, &read, betweenLine);
        if (result == readEndOfFile || result == readStopped) {
            break;
        }
        if (result != readLevel) {
            if (take_row_error(run, path, read, result, file)) {
                continue;
            }
            break;
        }
        const bool leave = take_level(run, path, read, file);
        free_level(read.level);
        if (leave) {
            break;
        }
    }
    close_collection(reader);
    return end_file_search(run, path, file);
}
