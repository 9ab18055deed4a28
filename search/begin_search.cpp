// begin_search.cpp: checks the search folder and the pattern, and starts or stops a run.
#include "search/begin_search.h"

#include "base/limits.h"
#include "base/options.h"
#include "base/output.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"
#include "pattern/xsb_reader.h"
#include "search/run_state.h"
#include "search/search_run.h"

namespace {

std::string xsb_failure_message(XsbResult xsbResult) {
    switch (xsbResult) {
        case xsbNoPattern:
            return "XSB or LURD Sokoban Pattern not found.";
        case xsbTooSmall:
            return searchOptions.AddWall
                       ? "A Sokoban Pattern should have at least 1 line and 1 column."
                       : "A Sokoban Pattern should have at least 3 lines and 3 columns.";
        case xsbInvalidCharacter:
            return "Invalid character found in the Sokoban Pattern.";
        default:
            return format_text("The Sokoban Pattern is too large: at most %d lines and %d columns.",
                               MAX_LEVEL_SIZE, MAX_LEVEL_SIZE);
    }
}

void show_reader_text(Frontend* frontend, const std::string& text) {
    if (!text.empty()) {
        append_output(frontend, text.c_str());
    }
}

}  // namespace

BeginOutcome begin_search(Frontend* frontend, const std::string& folder,
                          const std::string& patternText) {
    if (runState.searchRunning) {
        return {beginBusy, ""};
    }
    runState.searchPath = folder;
    if (folder.empty()) {
        return {beginInputError, "Searching Path not specified."};
    }
    if (!is_folder(folder)) {
        return {beginInputError, "Search Path not found."};
    }

    // The readers say what they found (and why they refused) in one text, shown here.
    const LineSource text = make_line_source(patternText);
    std::string paneText;
    CompiledPattern pattern;
    const XsbResult xsbResult = read_xsb_pattern(text, searchOptions, pattern, paneText);
    if (xsbResult != xsbPatternReady) {
        const LurdResult lurdResult = read_lurd_pattern(text, searchOptions, pattern, paneText);
        if (lurdResult != lurdPatternReady) {
            show_reader_text(frontend, paneText);
            if (lurdResult == lurdRefused) {
                return {beginInvalidMoveString, "Invalid LURD move string."};
            }
            return {beginInputError, xsb_failure_message(xsbResult)};
        }
    }
    show_reader_text(frontend, paneText);

    derive_match_counts(pattern, searchOptions);
    runState.pattern = std::move(pattern);
    if (searchOptions.Debug) {
        append_output(frontend, debug_report_text(searchOptions, runState.pattern).c_str());
    }
    runState.frontend = frontend;
    runState.searchRunning = 1;
    if (!start_worker(search_thread)) {
        runState.searchRunning = 0;
        return {beginWorkerFailed, "Could not start the search."};
    }
    return {beginStarted, ""};
}

void stop_search(Frontend*) {
    if (!runState.searchRunning) {
        return;
    }
    // The worker writes the stop line when it stops, between two report blocks: written from
    // here it could land inside a report or after the end line.
    runState.stopLinePending = 1;
    runState.stopRequested = 1;
}
