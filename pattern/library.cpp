// library.cpp: reads library files of named patterns and makes their patterns ready.
#include "pattern/library.h"

#include <cctype>
#include <set>
#include <sstream>
#include <utility>

#include "base/limits.h"
#include "base/output.h"
#include "grid/xsb_symbols.h"
#include "match/fast_matcher.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"
#include "pattern/xsb_reader.h"

namespace {

// Turns library text into patterns ready for a search, in two passes. read_library_text goes
// through the text line by line, with a small state that says where in a pattern it is, and
// appends plain LibraryEntry records. compile_library then merges each record's options with the
// search's, runs the move-string or XSB reader on it, and at the end lets all the patterns share
// their fast-matcher sets. Both stop at the first problem and report it through LibraryProblem.
// Entries of several files can be gathered in one vector before they are compiled.
bool is_blank_text(const std::string& line) {
    for (char c : line) {
        if (c != ' ' && c != '\t' && c != '\r') {
            return false;
        }
    }
    return true;
}

std::string trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        begin++;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        end--;
    }
    return text.substr(begin, end - begin);
}

// Tested before anything else in read_library_text, so a comment between two rows neither ends the
// pattern nor becomes a row.
bool is_comment(const std::string& line) {
    const std::string text = trimmed(line);
    return !text.empty() && text[0] == ';';
}

// A key line: "KEY: VALUE", the key of letters only. `key` in small letters.
bool key_line(const std::string& line, std::string& key, std::string& value) {
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
        at++;
    }
    const std::size_t begin = at;
    while (at < line.size() && std::isalpha(static_cast<unsigned char>(line[at]))) {
        at++;
    }
    // A row such as "#$." has no letter at its start and ends here. A row of letters such as "ABG"
    // gets further, but is turned away below for want of a colon.
    if (at == begin) {
        return false;
    }
    std::size_t colon = at;
    while (colon < line.size() && (line[colon] == ' ' || line[colon] == '\t')) {
        colon++;
    }
    if (colon >= line.size() || line[colon] != ':') {
        return false;
    }
    // The outputs are written only once the line is known to be a key line: "  AddWall : 1 " gives
    // "addwall" and "1".
    key = line.substr(begin, at - begin);
    for (char& c : key) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    value = trimmed(line.substr(colon + 1));
    return true;
}

// The character of a row that no pattern row may hold, or 0.
char foreign_character(const std::string& row) {
    for (char c : row) {
        if (c == '\r') {
            continue;
        }
        // is_pattern_line judges a whole line, so each character is handed to it as a line of its
        // own.
        const char line[2] = {c, '\0'};
        if (c != ' ' && !is_pattern_line(line)) {
            return c;
        }
    }
    return 0;
}

// A whole number from `text`, in [low, high].
bool number_in(const std::string& text, int32_t low, int32_t high, int32_t& value) {
    // Nine digits make at most 999999999, which fits in an int32_t, so the sum below cannot
    // overflow. Signs and inner blanks are refused as non-digits, and `value` changes only on
    // success.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    int32_t number = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    if (number < low || number > high) {
        return false;
    }
    value = number;
    return true;
}

// The member pointers say where in a LibraryEntry an option and its "given" flag live, so one
// piece of code can check and store any option. The limits are inclusive.
struct OptionKey {
    const char* key;
    bool LibraryEntry::*given;
    int32_t LibraryEntry::*value;
    int32_t low;
    int32_t high;
};

// The keys must be in small letters, since key_line lowers what it reads before the comparison. A
// new option needs a row here, its two fields in LibraryEntry and a line in compile_library.
const OptionKey optionKeys[] = {
    {"percentage", &LibraryEntry::hasPercentage, &LibraryEntry::percentage, 1, 100},
    {"addwall", &LibraryEntry::hasAddWall, &LibraryEntry::addWall, 0, 1},
    {"ignorespace", &LibraryEntry::hasIgnoreSpace, &LibraryEntry::ignoreSpace, 0, 1},
    {"normalize", &LibraryEntry::hasNormalize, &LibraryEntry::normalize, 0, 1},
    {"threshold", &LibraryEntry::hasThreshold, &LibraryEntry::threshold, 0, 1},
};

}  // namespace

std::string library_problem_text(const LibraryProblem& problem) {
    return format_text("%s:%lld: %s", problem.file.c_str(), static_cast<long long>(problem.line),
                       problem.reason.c_str());
}

bool is_library_text(const std::string& text) {
    std::istringstream lines(text);
    std::string key;
    std::string value;
    for (std::string line; std::getline(lines, line);) {
        // A commented-out "; Pattern: x" does not count, because key_line wants letters first.
        if (key_line(line, key, value) && key == "pattern") {
            return true;
        }
    }
    return false;
}

bool read_library_text(const std::string& text, const std::string& file,
                       std::vector<LibraryEntry>& entries, LibraryProblem& problem) {
    // Starting from the names already in `entries` makes a name used in an earlier file a
    // duplicate here too.
    std::set<std::string> names;
    for (const LibraryEntry& entry : entries) {
        names.insert(entry.name);
    }
    problem.file = file;
    // Where the pattern in hand is: its keys, its rows, or past them (a blank line).
    enum Place { beforeAny, keys, rows, after } place = beforeAny;
    // Points into `entries`, whose storage may move when it grows, so it is set again right after
    // each emplace_back and not used across one.
    LibraryEntry* entry = nullptr;
    // Gives back false so that a refusal can be written as one return statement.
    const auto refuse = [&problem](int64_t line, const std::string& reason) {
        problem.line = line;
        problem.reason = reason;
        return false;
    };
    // The pattern in hand needs rows or a move string.
    const auto complete = [&]() {
        // Before the first pattern there is nothing to complete, so a null entry counts as
        // complete.
        return entry == nullptr || !entry->rows.empty() || !entry->moves.empty();
    };
    std::istringstream lines(text);
    int64_t number = 0;
    std::string key;
    std::string value;
    for (std::string line; std::getline(lines, line);) {
        number++;
        // getline splits at LF only, which leaves the CR of a CR LF ending on the line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (is_comment(line)) {
            continue;
        }
        if (key_line(line, key, value)) {
            if (key == "pattern") {
                // Only the next Pattern: line shows that the one before has ended. The problem
                // names the line where the incomplete pattern began, not this one.
                if (!complete()) {
                    return refuse(entry->line, "the pattern \"" + entry->name +
                                                   "\" has no rows and no move string");
                }
                if (value.empty()) {
                    return refuse(number, "a pattern needs a name: Pattern: NAME");
                }
                // One insert both tests the name and records it. Names are compared as written, so
                // "Box" and "box" are two patterns.
                if (!names.insert(value).second) {
                    return refuse(number, "a second pattern named \"" + value + "\"");
                }
                if (entries.size() >= maxLibraryPatterns) {
                    return refuse(number, format_text("more than %lld patterns in one library",
                                                      static_cast<long long>(maxLibraryPatterns)));
                }
                entries.emplace_back();
                entry = &entries.back();
                entry->name = value;
                entry->file = file;
                entry->line = number;
                place = keys;
                continue;
            }
            // Keys ahead of the first pattern, such as "Title: x", are passed over unchecked. This
            // also keeps `entry` from being used while it is null.
            if (place == beforeAny) {
                continue;
            }
            if (key == "moves") {
                if (!entry->rows.empty() || !entry->moves.empty()) {
                    return refuse(number, "a pattern has rows or a move string, not both");
                }
                if (value.empty()) {
                    return refuse(number, "Moves: needs a move string");
                }
                entry->moves = value;
                // A move string closes the pattern: an option key after it is refused as coming
                // too late, and a row as a mixture of the two forms.
                place = after;
                continue;
            }
            const OptionKey* option = nullptr;
            for (const OptionKey& known : optionKeys) {
                // A key that does not match leaves an earlier find in place, so the loop can run
                // to its end.
                option = key == known.key ? &known : option;
            }
            if (option == nullptr) {
                return refuse(number, "unknown key \"" + line.substr(0, line.find(':')) +
                                          "\": a pattern takes Percentage, AddWall, IgnoreSpace, "
                                          "Normalize, Threshold and Moves");
            }
            if (place != keys) {
                return refuse(number, "the key lines of a pattern come before its rows");
            }
            if (entry->*option->given) {
                return refuse(number, "the key given twice");
            }
            // The number goes straight into the entry's field; the flag is set only after the
            // range check has passed.
            if (!number_in(value, option->low, option->high, entry->*option->value)) {
                return refuse(number, format_text("the value \"%s\" is not a whole number from "
                                                  "%d to %d",
                                                  value.c_str(), option->low, option->high));
            }
            entry->*option->given = true;
            continue;
        }
        if (place == beforeAny) {
            continue;
        }
        if (is_blank_text(line)) {
            // A blank line ends the pattern only once it has rows. Between the Pattern: line and
            // the first row, blank lines are allowed and change nothing.
            if (place == rows) {
                place = after;
            }
            continue;
        }
        // Comes before the test of `place`, which is also `after` once a move string is read, so
        // that the message names the real conflict.
        if (!entry->moves.empty()) {
            return refuse(number, "a pattern has rows or a move string, not both");
        }
        if (place == after) {
            return refuse(number,
                          "a line that is no pattern row, key line or comment: the rows of a "
                          "pattern follow its Pattern: line, without a blank line between them");
        }
        const char foreign = foreign_character(line);
        if (foreign != 0) {
            return refuse(number, format_text("'%c' is no pattern character: a row holds # $ . * "
                                              "@ + space - _ and the letters A P B G O W X",
                                              foreign));
        }
        // Stored untrimmed, since leading spaces decide the column of what follows them.
        entry->rows.push_back(line);
        place = rows;
    }
    // The last pattern has no Pattern: line after it to set off this check.
    if (!complete()) {
        return refuse(entry->line,
                      "the pattern \"" + entry->name + "\" has no rows and no move string");
    }
    return true;
}

// Appends to `patterns`. On a refusal the patterns made before the refused entry stay in it, so
// the result must be used only when this returns true.
bool compile_library(const std::vector<LibraryEntry>& entries, const SearchOptions& options,
                     std::vector<LibraryPattern>& patterns, LibraryProblem& problem) {
    for (const LibraryEntry& entry : entries) {
        LibraryPattern made;
        made.name = entry.name;
        made.options = options;
        SearchOptions& own = made.options;
        // The entry's value wins when it was given: with a search at 80, an entry stating 100 is
        // matched at 100, and one without the key at 80.
        own.MatchPercentage = entry.hasPercentage ? entry.percentage : own.MatchPercentage;
        own.AddWall = entry.hasAddWall ? entry.addWall : own.AddWall;
        own.IgnoreSpace = entry.hasIgnoreSpace ? entry.ignoreSpace : own.IgnoreSpace;
        own.Normalize = entry.hasNormalize ? entry.normalize : own.Normalize;
        own.Threshold = entry.hasThreshold ? entry.threshold : own.Threshold;
        // Debug diagnostics are the single pattern's: a library's would bury the pane.
        own.Debug = 0;
        // Takes what the readers would show in the pane; here it is dropped, and the reason goes
        // into `why` instead.
        std::string paneText;
        bool ready;
        std::string why;
        if (!entry.moves.empty()) {
            std::string refusal;
            const LurdResult result = read_lurd_pattern(make_line_source(entry.moves), own,
                                                        made.pattern, paneText, &refusal);
            ready = result == lurdPatternReady;
            // Worked out even when the pattern is ready, but read only in the refusal below.
            why = result == lurdNotFound ? "no move string in \"" + entry.moves + "\""
                                         : "the move string is refused: " + refusal;
        } else {
            std::string text;
            for (const std::string& row : entry.rows) {
                // The readers take text, so the rows are joined again: "##" and "#$" become
                // "##\n#$\n".
                text += row + "\n";
            }
            const XsbResult result =
                read_xsb_pattern(make_line_source(text), own, made.pattern, paneText);
            ready = result == xsbPatternReady;
            // The size that is too small depends on AddWall, so the message does as well.
            why = result == xsbTooSmall
                      ? (own.AddWall ? "the pattern is empty"
                                     : "without its added wall a pattern needs at least 3 rows "
                                       "and 3 columns")
                      : "the pattern is too large";
        }
        if (!ready) {
            problem.file = entry.file;
            problem.line = entry.line;
            problem.reason = "the pattern \"" + entry.name + "\": " + why;
            return false;
        }
        derive_match_counts(made.pattern, own);
        // Has to be taken before the move below, which empties made.pattern.
        made.digest = digest_pattern(made.pattern);
        patterns.push_back(std::move(made));
    }
    // The pointers are gathered in a second loop because push_back may move the patterns, which
    // would leave earlier pointers dangling. Patterns that were in the vector before the call are
    // included.
    std::vector<CompiledPattern*> compiled;
    for (LibraryPattern& made : patterns) {
        compiled.push_back(&made.pattern);
    }
    share_fast_sets(compiled);
    return true;
}
