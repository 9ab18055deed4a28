// begin_search.cpp: checks the search folder and the pattern, and starts or stops a run.
#include "search/begin_search.h"

#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"
#include "pattern/xsb_reader.h"
#include "search/options.h"
#include "search/search_run.h"

namespace {

void run_search() { search_thread(); }

const char* xsb_failure_message(int xsbResult) {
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
            return "The Sokoban Pattern is too large: at most 500 lines and 500 columns.";
    }
}

}  // namespace

BeginOutcome begin_search(Window window, const std::string& folder,
                          const std::string& patternText) {
    if (searchOptions.searchRunning) {
        return {beginBusy, ""};
    }
    searchOptions.searchPath = folder;
    if (folder.empty()) {
        return {beginInputError, "Searching Path not specified."};
    }
    if (!is_folder(folder)) {
        return {beginInputError, "Search Path not found."};
    }

    const LineSource text = make_line_source(patternText);
    const int xsbResult = read_xsb_pattern(text);
    if (xsbResult != xsbPatternReady) {
        const int lurdResult = read_lurd_pattern(text);
        if (lurdResult == lurdRefused) {
            return {beginInvalidMoveString, "Invalid LURD move string."};
        }
        if (lurdResult == lurdNotFound) {
            return {beginInputError, xsb_failure_message(xsbResult)};
        }
    }

    derive_match_counts();
    if (searchOptions.Debug) {
        append_output(window, debug_report_text().c_str());
    }
    searchOptions.searchRunning = 1;
    if (!start_worker(run_search)) {
        searchOptions.searchRunning = 0;
        return {beginWorkerFailed, "Could not start the search."};
    }
    return {beginStarted, ""};
}

void stop_search(Window window) {
    if (!searchOptions.searchRunning) {
        return;
    }
    searchOptions.stopRequested = 1;
    append_output(window, "\r\nSearching process was stopped by user.\r\n");
}
