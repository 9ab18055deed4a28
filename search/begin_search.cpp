// begin_search.cpp: checks the search folder and the pattern, and starts a run.
#include "search/begin_search.h"

#include <utility>

#include "base/limits.h"
#include "base/output.h"
#include "pattern/library.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"
#include "pattern/xsb_reader.h"
#include "search/debug_report.h"
#include "search/run_control.h"
#include "search/search_run.h"

namespace {

// Checks a search request and, when it holds up, hands it to a new worker. The checks go from
// cheap to costly: a run already going, the folder, then the pattern text, which is tried as a
// library, as an XSB board and as a LURD move string in turn. Each refusal returns its outcome at
// once, before the running flag is touched. A request with a library, or one that only selects or
// counts, skips the single-pattern readers.
std::string xsb_failure_message(XsbResult xsbResult, const SearchOptions& options) {
    switch (xsbResult) {
        case xsbNoPattern:
            return "XSB or LURD Sokoban Pattern not found.";
        case xsbTooSmall:
            return options.AddWall
                       ? "A Sokoban Pattern should have at least 1 line and 1 column."
                       : "A Sokoban Pattern should have at least 3 lines and 3 columns.";
        case xsbInvalidCharacter:
            return "Invalid character found in the Sokoban Pattern.";
        // Takes each result without a case above, so a new XsbResult would be reported as a
        // pattern too large until it gets its own case.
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

// Hands `request` to a new worker.
BeginOutcome start_run(RunRequest request) {
    // Copied out first, because `request` is moved from before the worker is started.
    Frontend* frontend = request.frontend;
    // Set before the worker starts, so that the flag that begin_search tests is already up when
    // the worker begins; a failed start takes it back.
    runControl.running = 1;
    // The worker outlives this call, so the request moves to the heap and goes along as a pointer.
    // It is deleted here only when no worker was started to take it.
    RunRequest* owned = new RunRequest(std::move(request));
    if (!start_worker(frontend, run_search_worker, owned)) {
        delete owned;
        runControl.running = 0;
        return {beginWorkerFailed, "Could not start the search.", ""};
    }
    return {beginStarted, "", ""};
}

}  // namespace

BeginOutcome begin_search(RunRequest request, const std::string& patternText) {
    if (runControl.running) {
        return {beginBusy, "", ""};
    }
    if (request.folder.empty()) {
        return {beginInputError, "Searching Path not specified.", ""};
    }
    WalkRules rules;
    rules.rootMayBeFile = request.folderMayBeFile;
    if (!is_walk_root(request.folder, rules)) {
        return {beginInputError, "Search Path not found.", ""};
    }

    Frontend* frontend = request.frontend;
    // Refers into `request`, so it must not be used once the request is moved into start_run.
    const SearchOptions& options = request.options;
    // A text with a Pattern: line is a library of named patterns.
    if (request.library.empty() && is_library_text(patternText)) {
        // Reached only when the request brought no library of its own. Reading and compiling
        // report through the same `problem`, and whichever fails first ends the call.
        std::vector<LibraryEntry> entries;
        LibraryProblem problem;
        if (!read_library_text(patternText, "the pattern text", entries, problem) ||
            !compile_library(entries, options, request.library, problem)) {
            return {beginInputError, library_problem_text(problem), ""};
        }
    }
    // Also true for a library just compiled from the text above.
    if (!request.library.empty() || request.selectOnly || request.statsOnly) {
        return start_run(std::move(request));
    }

    // The readers say what they found (and why they refused) in one text, shown here.
    const LineSource text = make_line_source(patternText);
    std::string paneText;
    CompiledPattern pattern;
    const XsbResult xsbResult = read_xsb_pattern(text, options, pattern, paneText);
    if (xsbResult != xsbPatternReady) {
        std::string problem;
        const LurdResult lurdResult = read_lurd_pattern(text, options, pattern, paneText, &problem);
        if (lurdResult != lurdPatternReady) {
            show_reader_text(frontend, paneText);
            // With both readers failing, a text refused as a move string gets the move string's
            // message and its problem. Otherwise the reason the XSB reader gave is told.
            if (lurdResult == lurdRefused) {
                return {beginInvalidMoveString, "Invalid LURD move string.", problem};
            }
            return {beginInputError, xsb_failure_message(xsbResult, options), ""};
        }
    }
    show_reader_text(frontend, paneText);

    // Has to come before the debug report, which is given the pattern, and before the pattern is
    // moved into the request.
    derive_match_counts(pattern, options);
    if (options.Debug) {
        append_output(frontend, debug_report_text(options, pattern).c_str());
    }
    request.pattern = std::move(pattern);
    return start_run(std::move(request));
}
