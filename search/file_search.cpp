// file_search.cpp: searches one collection file: reports invalid levels, matches every level
// against the pattern, and reports each match with its rendering, its move-string verdict and
// the title and author lines that follow it.
#include "search/file_search.h"

#include <cstdio>
#include <functional>
#include <string>

#include "base/options.h"
#include "base/output.h"
#include "collection/fast_collection_reader.h"
#include "collection/markers.h"
#include "grid/normalize.h"
#include "grid/xsb_symbols.h"
#include "match/fast_matcher.h"
#include "match/matcher.h"
#include "match/placement.h"
#include "pattern/solution_check.h"
#include "report/render.h"
#include "report/report_text.h"
#include "search/run_state.h"

namespace {

// The results file, when one is open and the page is wanted.
FILE* results_file() { return searchOptions.HTML ? runState.resultsFile : nullptr; }

void write_results(const std::string& text) {
    if (FILE* file = results_file()) {
        std::fwrite(text.data(), 1, text.size(), file);
    }
}

double match_percentage(const MatchResult& match) {
    const int64_t counted = runState.pattern.countedCells;
    if (counted == 0) {
        return 100.0;
    }
    return static_cast<double>(match.matchedCount) / static_cast<double>(counted) * 100.0;
}

void report_invalid_level(Frontend* frontend, const char* path, const LevelRead& read) {
    const char* reason = validity_reason(read.code);
    append_output(frontend,
                  invalid_level_text(toPane, reason, read.firstLine, read.lastLine, path).c_str());
    if (results_file() != nullptr) {
        write_results(invalid_level_text(toPage, reason, read.firstLine, read.lastLine, path));
    }
    print_level_text(frontend, read.level);
    print_level_html(results_file(), read.level);
}

void report_row_error(Frontend* frontend, const char* path, const LevelRead& read,
                      ReadResult result) {
    const RowError error = result == readTabError     ? rowHasTab
                           : result == readRowTooLong ? rowTooLong
                                                      : levelTooTall;
    append_output(frontend, row_error_text(error, read.errorLine, path).c_str());
    show_message_box(frontend, "Error",
                     row_error_box_text(error, read.errorLine, path, read.errorText).c_str());
    if (error == rowHasTab) {
        output_printf(frontend, "line => %s\r\n", read.errorText);
    }
}

// Hands the held report to the run's observer.
void pass_on_report(FileSearch& file) {
    if (file.holdsReport) {
        file.holdsReport = false;
        runState.observer.levelReported(file.heldReport);
    }
}

// With an observer, holds the report of `level` (as shown) until the lines shown after it are
// known; the caller completes it. Null without an observer.
ReportedLevel* hold_report(FileSearch& file, const char* path, const LevelRead& read,
                           const Level* level) {
    if (runState.observer.levelReported == nullptr) {
        return nullptr;
    }
    pass_on_report(file);
    ReportedLevel& held = file.heldReport;
    held = ReportedLevel{};
    held.path = path;
    held.firstLine = read.firstLine;
    held.lastLine = read.lastLine;
    held.levelNumber = read.levelNumber;
    for (int32_t r = 0; r < level->rows; r++) {
        held.rows.emplace_back(level->cells + static_cast<std::size_t>(r) * level->cols,
                               static_cast<std::size_t>(level->cols));
    }
    file.holdsReport = true;
    return &held;
}

std::string without_line_end(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Shows a line after a match, and keeps it with the held report when it was shown.
void show_trailing_line(Frontend* frontend, FileSearch& file, const char* text) {
    if (print_trailing_line(frontend, text) && file.holdsReport) {
        file.heldReport.shownLines.push_back(without_line_end(text));
    }
}

void print_match_html(const MatchResult& match, const Level* level) {
    FILE* file = results_file();
    if (!runState.markMatches || file == nullptr) {
        print_level_html(file, level);
        return;
    }
    const CompiledPattern& pattern = runState.pattern;
    write_results(placement_text(orientation_name(match.variant), match.levelRow, match.levelCol,
                                 match.rows, match.cols, placement_is_partial(pattern, match)));
    print_marked_level_html(file, level, mark_placement(pattern, level, match));
}

}  // namespace

bool print_trailing_line(Frontend* frontend, const char* text) {
    if (!searchOptions.Debug && !holds_marker(text)) {
        return false;
    }
    append_output(frontend, text);
    if (results_file() != nullptr) {
        write_results(html_escape(text) + "<br>");
    }
    return true;
}

bool is_level_searched(const LevelRead& read) {
    return read.code == levelValid || searchOptions.IgnoreInvalid;
}

LevelMatch match_read_level(Level* level) {
    LevelMatch outcome;
    if (searchOptions.Normalize && !normalize_level_in_place(level)) {
        outcome.normalized = false;
        return outcome;
    }
    const CompiledPattern& pattern = runState.pattern;
    outcome.matched = runState.engine.referenceMatcher
                          ? match_level(pattern, level, &outcome.match)
                          : match_level_fast(pattern, level, &outcome.match);
    return outcome;
}

bool search_level(Frontend* frontend, const char* path, const LevelRead& read, FileSearch& file,
                  const LevelMatch* matched) {
    Level* level = read.level;
    if (!is_level_searched(read)) {
        report_invalid_level(frontend, path, read);
        if (ReportedLevel* report = hold_report(file, path, read, read.level)) {
            report->invalidReason = without_line_end(validity_reason(read.code));
        }
        return false;
    }
    // A stop, or the end of the run after a first match, takes effect at the next level that
    // is searched; invalid levels before it are still reported.
    if (runState.stopRequested || file.endsRun) {
        return true;
    }
    runState.progress.levelsSearched++;
    if (runState.engine.readOnly) {
        return false;
    }
    const LevelMatch outcome = matched != nullptr ? *matched : match_read_level(level);
    if (!outcome.normalized) {
        return false;
    }
    if (!outcome.matched) {
        // A level cut short by a stop is left unreported, with the file.
        return outcome.match.stopped;
    }
    const CompiledPattern& pattern = runState.pattern;
    const MatchResult& match = outcome.match;

    const double percentage = match_percentage(match);
    std::string pane = match_report_text(toPane, match.matchedCount, percentage, read.firstLine,
                                         read.lastLine, path, read.levelNumber);
    bool solves = false;
    if (pattern.patternFromLurd) {
        solves = is_lurd_solution(level, pattern.lurdString.c_str());
        pane += solution_verdict_text(solves);
        if (!solves && pattern.invalidLURD && searchOptions.LurdMatch) {
            return false;
        }
    }

    append_output(frontend, pane.c_str());
    if (results_file() != nullptr) {
        write_results(match_report_text(toPage, match.matchedCount, percentage, read.firstLine,
                                        read.lastLine, path, read.levelNumber));
    }
    print_match_html(match, level);
    print_level_text(frontend, level);
    runState.progress.matchesShown++;
    if (ReportedLevel* report = hold_report(file, path, read, level)) {
        report->match = match;
        report->percentage = percentage;
        report->solves = solves;
    }
    file.afterMatch = true;
    if (!is_blank_line(read.endLine)) {
        show_trailing_line(frontend, file, read.endLine);
    }
    if (searchOptions.FirstMatch) {
        file.endsRun = true;
    }
    return false;
}

void begin_file_search(FileSearch&) { runState.progress.filesSearched++; }

void take_between_line(Frontend* frontend, FileSearch& file, const char* text) {
    if (file.afterMatch) {
        show_trailing_line(frontend, file, text);
    }
}

bool take_level(Frontend* frontend, const char* path, const LevelRead& read, FileSearch& file,
                const LevelMatch* matched) {
    file.afterMatch = false;
    pass_on_report(file);
    return search_level(frontend, path, read, file, matched);
}

void take_row_error(Frontend* frontend, const char* path, const LevelRead& read, ReadResult result,
                    FileSearch& file) {
    report_row_error(frontend, path, read, result);
    file.endsRun = true;
}

FileOutcome end_file_search(FileSearch& file) {
    pass_on_report(file);
    return file.endsRun ? fileEndsRun : fileDone;
}

std::string open_error_text(const char* path) {
    return output_format("Error in opening input file \"%s\"\r\n", path);
}

FileOutcome search_file(Frontend* frontend, const char* path) {
    return search_opened_file(frontend, path, open_collection(path));
}

FileOutcome search_opened_file(Frontend* frontend, const char* path, CollectionReader* reader) {
    FileSearch file;
    if (reader == nullptr) {
        append_output(frontend, open_error_text(path).c_str());
        return fileDone;
    }
    reader->stop = &runState.stopRequested;
    begin_file_search(file);
    const std::function<void(const char*)> betweenLine = [frontend, &file](const char* text) {
        take_between_line(frontend, file, text);
    };
    for (;;) {
        LevelRead read;
        const ReadResult result = runState.engine.referenceMatcher
                                      ? read_next_level(reader, &read, betweenLine)
                                      : read_next_level_fast(reader, &read, betweenLine);
        if (result == readEndOfFile || result == readStopped) {
            break;
        }
        if (result != readLevel) {
            take_row_error(frontend, path, read, result, file);
            break;
        }
        const bool leave = take_level(frontend, path, read, file);
        free_level(read.level);
        if (leave) {
            break;
        }
    }
    close_collection(reader);
    return end_file_search(file);
}
