// run_state.cpp: the run state and the debug report.
#include "search/run_state.h"

#include "base/output.h"

RunState runState;

void reset_run_state() {
    RunState& s = runState;
    s.frontend = nullptr;
    s.searchPath.clear();
    s.pattern = CompiledPattern{};
    s.resultsPath.clear();
    s.resultsFile = nullptr;
    s.searchRunning = 0;
    s.stopRequested = 0;
    s.progress.filesSearched = 0;
    s.progress.levelsSearched = 0;
    s.progress.matchesShown = 0;
}

std::string debug_report_text(const SearchOptions& o, const CompiledPattern& pattern) {
    std::string text;
    text += format_text("matchingIgnoreSpace = %d\r\n", o.IgnoreSpace);
    text += format_text("matchingPercentage = %d\r\n", o.MatchPercentage);
    // The counts are shown through %d: their low 32 bits. The tiles include the spaces when
    // spaces are compared.
    text += format_text("totalNumOfTiles = %d\r\n", static_cast<int32_t>(pattern.countedCells));
    text +=
        format_text("totalNumOfSpaces = %d\r\n", static_cast<int32_t>(pattern.totalNumOfSpaces));
    text += format_text("numOfTilesMatchingPercentage = %0.2lf\r\n",
                        pattern.numOfTilesMatchingPercentage);
    text += format_text("numOfMismatchAllowed = %0.2lf\r\n", pattern.numOfMismatchAllowed);
    text += format_text("fast search = %d\r\n", o.FirstMatch);
    text += format_text("threshold search = %d\r\n", o.Threshold);
    text += format_text("View HTML = %d\r\n", o.HTML);
    text += format_text("LURD: match only = %d\r\n\r\n", o.LurdMatch);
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
