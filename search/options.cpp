// options.cpp: the process-wide search options, the thresholds derived from the pattern, and
// the debug report.
#include "search/options.h"

#include <cstdarg>
#include <cstdio>

#include "grid/level.h"

// Holds one set of search settings shared by the whole process, and works out from it how much of
// a pattern has to match. reset_search_options puts the settings back to their defaults,
// derive_match_counts turns the percentage and the global tile and space totals into thresholds,
// and debug_report_text prints both. The report only reads what is stored, so the thresholds it
// shows are those of the last derivation, or 0.00 after a reset.
SearchOptions searchOptions;

// Leaves totalNumOfTiles and totalNumOfSpaces as they are; only the fields of searchOptions
// change.
void reset_search_options() {
    SearchOptions& o = searchOptions;
    o.AddWall = 1;
    o.IgnoreSpace = 1;
    o.IgnoreInvalid = 1;
    o.FirstMatch = 0;
    o.Threshold = 0;
    o.Debug = 0;
    o.MatchPercentage = 100;
    o.HTML = 1;
    o.LurdMatch = 1;
    o.Normalize = 0;
    o.numOfTilesMatchingPercentage = 0.0;
    o.numOfMismatchAllowed = 0.0;
    o.searchPath.clear();
    o.searchRunning = 0;
    o.stopRequested = 0;
    o.patternFromLurd = 0;
    o.lurdString.clear();
    o.invalidLURD = 0;
    o.resultsFile = nullptr;
    o.resultsPath.clear();
}

// Needs freshly counted totals: with IgnoreSpace at 0 it adds the spaces into the global tile
// total itself, so a second call on the same counts would add them twice.
void derive_match_counts() {
    if (searchOptions.IgnoreSpace == 0) {
        totalNumOfTiles += totalNumOfSpaces;
    }
    // Kept as fractions, not rounded: 40 tiles and 10 compared spaces at 90 percent give 45.0 to
    // match and 5.0 allowed to differ, while 7 tiles give 6.3 and 0.7.
    searchOptions.numOfTilesMatchingPercentage =
        (static_cast<double>(searchOptions.MatchPercentage) / 100.0) *
        static_cast<double>(totalNumOfTiles);
    searchOptions.numOfMismatchAllowed =
        static_cast<double>(totalNumOfTiles) - searchOptions.numOfTilesMatchingPercentage;
}

namespace {

void append_format(std::string& text, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// Each call appends at most 511 characters; vsnprintf cuts longer text to fit the buffer and still
// terminates it.
void append_format(std::string& text, const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    text += buffer;
}

}  // namespace

std::string debug_report_text() {
    const SearchOptions& o = searchOptions;
    std::string text;
    append_format(text, "matchingIgnoreSpace = %d\r\n", o.IgnoreSpace);
    append_format(text, "matchingPercentage = %d\r\n", o.MatchPercentage);
    // The counts are shown through %d: their low 32 bits.
    append_format(text, "totalNumOfTiles = %d\r\n", static_cast<int32_t>(totalNumOfTiles));
    append_format(text, "totalNumOfSpaces = %d\r\n", static_cast<int32_t>(totalNumOfSpaces));
    append_format(text, "numOfTilesMatchingPercentage = %0.2lf\r\n",
                  o.numOfTilesMatchingPercentage);
    append_format(text, "numOfMismatchAllowed = %0.2lf\r\n", o.numOfMismatchAllowed);
    append_format(text, "fast search = %d\r\n", o.FirstMatch);
    append_format(text, "threshold search = %d\r\n", o.Threshold);
    append_format(text, "View HTML = %d\r\n", o.HTML);
    append_format(text, "LURD: match only = %d\r\n\r\n", o.LurdMatch);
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
