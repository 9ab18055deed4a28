// options.cpp: the user's options and their table.
#include "base/options.h"

#include <cstring>

const OptionSpec optionTable[10] = {
    {"AddWall", "add-wall", &SearchOptions::AddWall, 1, true, 0, 1,
     "keep the pattern's outer ring"},
    {"IgnoreSpace", "ignore-space", &SearchOptions::IgnoreSpace, 1, true, 0, 1,
     "do not compare the pattern's floor cells"},
    {"IgnoreInvalid", "ignore-invalid", &SearchOptions::IgnoreInvalid, 1, true, 0, 1,
     "search invalid levels instead of reporting them"},
    {"FirstMatch", "first-match", &SearchOptions::FirstMatch, 0, true, 0, 1,
     "stop the whole search at the first match"},
    {"Threshold", "threshold", &SearchOptions::Threshold, 0, true, 0, 1,
     "accept a placement as soon as enough cells matched"},
    {"Debug", "debug", &SearchOptions::Debug, 0, true, 0, 1, "show diagnostics"},
    {"MatchPercentage", "match-percentage", &SearchOptions::MatchPercentage, 100, false, 1, 100,
     "share of the pattern's cells that must match, 1 to 100"},
    {"HTML", "html", &SearchOptions::HTML, 1, true, 0, 1, "write the results page"},
    {"LurdMatch", "lurd-match", &SearchOptions::LurdMatch, 1, true, 0, 1,
     "with a one-case move string, report only levels it solves"},
    {"Normalize", "normalize", &SearchOptions::Normalize, 0, true, 0, 1,
     "compare levels reduced to their reachable area"},
};

SearchOptions default_search_options() {
    SearchOptions options{};
    for (const OptionSpec& spec : optionTable) {
        options.*spec.member = spec.defaultValue;
    }
    return options;
}

SearchOptions searchOptions = default_search_options();

void reset_search_options() { searchOptions = default_search_options(); }

const OptionSpec* find_option(const char* name) {
    for (const OptionSpec& spec : optionTable) {
        if (std::strcmp(spec.key, name) == 0 || std::strcmp(spec.flag, name) == 0) {
            return &spec;
        }
    }
    return nullptr;
}
