// run_state.cpp: the run state and the debug report.
#include "search/run_state.h"

#include "base/output.h"

// Holds the one shared record of a search run, puts it back to its starting values, and turns
// options and pattern counts into text. The stop line is passed by a flag: a stop request raises
// stopLinePending, and the worker takes the flag down as it prints the line. Most of the record is
// plain memory without a lock, so it may be reset only while no worker reads it.
RunState runState;

void reset_run_state() {
    RunState& s = runState;
    s.frontend = nullptr;
    s.searchPath.clear();
    s.pattern = CompiledPattern{};
    s.resultsPath.clear();
    s.tileFolder.clear();
    // Only the pointer is dropped here: a file still open must be closed before the reset.
    s.resultsFile = nullptr;
    s.markMatches = false;
    s.observer = RunObserver{};
    s.resultsFailed = 0;
    s.ownFiles.clear();
    s.searchRunning = 0;
    s.stopRequested = 0;
    s.stopLinePending = 0;
    s.progress.filesSearched = 0;
    s.progress.levelsSearched = 0;
    s.progress.matchesShown = 0;
    s.engine = SearchEngine{};
}

void show_stop_line(Frontend* frontend) {
    // Reading and clearing in one atomic step prints the line once per request, and a request that
    // arrives meanwhile is not lost.
    if (runState.stopLinePending.exchange(0) != 0) {
        append_output(frontend, "\r\nSearching process was stopped by user.\r\n");
    }
}

namespace {

// "NAME = VALUE" with the option's debug-report name, and `end` after the line end.
std::string option_line(const SearchOptions& o, int32_t SearchOptions::*member, const char* end) {
    // The one member pointer picks both the name and the value, so a label cannot be printed with
    // another option's number.
    return format_text("%s = %d\r\n%s", option_spec(member).debugName, o.*member, end);
}

}  // namespace

std::string debug_report_text(const SearchOptions& o, const CompiledPattern& pattern) {
    std::string text;
    text += option_line(o, &SearchOptions::IgnoreSpace, "");
    text += option_line(o, &SearchOptions::MatchPercentage, "");
    // The counts are shown through %d: their low 32 bits. The tiles include the spaces when
    // spaces are compared.
    text += format_text("totalNumOfTiles = %d\r\n", static_cast<int32_t>(pattern.countedCells));
    text +=
        format_text("totalNumOfSpaces = %d\r\n", static_cast<int32_t>(pattern.totalNumOfSpaces));
    text += format_text("numOfTilesMatchingPercentage = %0.2lf\r\n",
                        pattern.numOfTilesMatchingPercentage);
    text += format_text("numOfMismatchAllowed = %0.2lf\r\n", pattern.numOfMismatchAllowed);
    text += option_line(o, &SearchOptions::FirstMatch, "");
    text += option_line(o, &SearchOptions::Threshold, "");
    text += option_line(o, &SearchOptions::HTML, "");
    // The extra CR LF leaves an empty line before the list of special characters.
    text += option_line(o, &SearchOptions::LurdMatch, "\r\n");
    text +=
        "Special characters allowed in the pattern:\r\n"
        "   A -- #, $, ., *, @, + (anything but floor)\r\n"
        "   P -- @, + (pusher)\r\n"
        "   B -- $, * (box)\r\n"
        "   G -- ., * (goal)\r\n"
        "   O -- $, *, . (box or goal)\r\n"
        "   W -- $, *, # (box or wall)\r\n"
        "   X -- #, ., * (wall or goal)\r\n";
    return text;
}
