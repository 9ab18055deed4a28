// options.cpp: the user's options and their table.
#include "base/options.h"

#include <cstring>

// One table drives the option handling here: the defaults are copied out of its rows through their
// member pointers, and both lookups scan the same rows from the top. Row order is part of the
// settings file's format, since parse_settings_text expects the keys in this order and stops at
// the first misfit. With AddWall and IgnoreSpace swapped, a file saved earlier would fail at its
// first option and none of its option values would be read.
const OptionSpec optionTable[10] = {
    {"AddWall", "add-wall", nullptr, &SearchOptions::AddWall, 1, true, 0, 1,
     "keep the pattern's outer ring"},
    {"IgnoreSpace", "ignore-space", "matchingIgnoreSpace", &SearchOptions::IgnoreSpace, 1, true, 0,
     1, "do not compare the pattern's floor cells"},
    {"IgnoreInvalid", "ignore-invalid", nullptr, &SearchOptions::IgnoreInvalid, 1, true, 0, 1,
     "search invalid levels instead of reporting them"},
    {"FirstMatch", "first-match", "fast search", &SearchOptions::FirstMatch, 0, true, 0, 1,
     "stop the whole search at the first match"},
    {"Threshold", "threshold", "threshold search", &SearchOptions::Threshold, 0, true, 0, 1,
     "accept a placement as soon as enough cells matched"},
    {"Debug", "debug", nullptr, &SearchOptions::Debug, 0, true, 0, 1, "show diagnostics"},
    {"MatchPercentage", "match-percentage", "matchingPercentage", &SearchOptions::MatchPercentage,
     100, false, 1, 100, "share of the pattern's cells that must match, 1 to 100"},
    {"HTML", "html", "View HTML", &SearchOptions::HTML, 1, true, 0, 1, "write the results page"},
    {"LurdMatch", "lurd-match", "LURD: match only", &SearchOptions::LurdMatch, 1, true, 0, 1,
     "with a one-case move string, report only levels it solves"},
    {"Normalize", "normalize", nullptr, &SearchOptions::Normalize, 0, true, 0, 1,
     "compare levels reduced to their reachable area"},
};

SearchOptions default_search_options() {
    // Zeroed first, so a field without a row in the table starts at 0 rather than indeterminate.
    SearchOptions options{};
    for (const OptionSpec& entry : optionTable) {
        options.*entry.member = entry.defaultValue;
    }
    return options;
}

SearchOptions searchOptions = default_search_options();

void reset_search_options() { searchOptions = default_search_options(); }

const OptionSpec* find_option(const char* name) {
    for (const OptionSpec& entry : optionTable) {
        // Exact, case-sensitive match on either name: "HTML" and "html" both find the same row,
        // "Html" finds none.
        if (std::strcmp(entry.key, name) == 0 || std::strcmp(entry.flag, name) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

const OptionSpec& option_spec(int32_t SearchOptions::*member) {
    for (const OptionSpec& entry : optionTable) {
        if (entry.member == member) {
            return entry;
        }
    }
    // A reference cannot be null, so a member without a row gets the AddWall entry.
    return optionTable[0];
}
