// options.h: the ten options the user sets, and the one table that names each of them for
// every place that shows, reads or writes it.
#pragma once

#include <cstddef>
#include <cstdint>

// The user's options, by their settings keys; an on/off option is on when nonzero. The values
// at program start are those of optionTable.
struct SearchOptions {
    int32_t AddWall;
    int32_t IgnoreSpace;
    int32_t IgnoreInvalid;
    int32_t FirstMatch;
    int32_t Threshold;
    int32_t Debug;
    int32_t MatchPercentage;
    int32_t HTML;
    int32_t LurdMatch;
    int32_t Normalize;
};

// One option: its settings key, its command-line name, its name in the debug report (null when
// the report does not show it), where it lives, its value at program start, whether it is an
// on/off option (a checkbox), the values a user may give it, and the words of its usage line.
struct OptionSpec {
    const char* key;
    const char* flag;
    const char* debugName;
    int32_t SearchOptions::*member;
    int32_t defaultValue;
    bool onOff;
    int32_t minimum;
    int32_t maximum;
    const char* help;
};

// Every option, in the order of the settings file.
extern const OptionSpec optionTable[10];

// The options set from the user, read by the search. Owned by the front end, which changes it
// only while no search runs.
extern SearchOptions searchOptions;

// Every option at its value at program start.
SearchOptions default_search_options();
// Puts every option back to its value at program start.
void reset_search_options();
// The option table's entry for the settings key or command-line name `name`, or null.
const OptionSpec* find_option(const char* name);
// The option table's entry for the option kept in `member`.
const OptionSpec& option_spec(int32_t SearchOptions::*member);
