// debug_report.cpp: the debug report of the options and the pattern's counts.
#include "search/debug_report.h"

#include "base/output.h"

namespace {

// "NAME = VALUE" with the option's debug-report name, and `end` after the line end.
std::string option_line(const SearchOptions& o, int32_t SearchOptions::*member, const char* end) {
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
