// arguments.cpp: parses the command line of boxhound into what it asks for.
#include "cli/arguments.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "base/options.h"

namespace {

// Accepts a decimal number that fills the whole text, such as "42", "-5" or "+7". On failure
// `value` is left as it was.
bool parse_int32(const std::string& text, int32_t& value) {
    if (text.empty()) {
        return false;
    }
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // Text without digits leaves `end` at its start, so "abc" fails on 'a', and "12x" fails on
    // 'x'. strtoll skips leading white space, hence the separate test that refuses " 5". The empty
    // text, for which `end` would look fine, was refused above.
    if (errno != 0 || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX ||
        std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    value = static_cast<int32_t>(parsed);
    return true;
}

// Handles --key, --no-key and --key=N; false when `name` is no such option.
bool apply_numeric_option(SearchOptions& options, const std::string& name, const std::string* value,
                          bool negated, std::string& error) {
    // A true result means only that the key is in the table; the value may still have been
    // refused, which shows in `error`. The caller has to look at both.
    for (const OptionSpec& option : optionTable) {
        if (name != option.flag) {
            continue;
        }
        // The table row holds a pointer to member, so this one function can set whichever option
        // field the row names.
        int32_t& field = options.*option.member;
        // Covers --key and --no-key, which suit on/off options only. A negated key with a value,
        // --no-key=1, also comes here and is refused below when the option is on/off.
        if (negated || value == nullptr) {
            if (!option.onOff) {
                error = "option '--" + name + "' needs a value: --" + name + "=N";
                return true;
            }
            if (negated && value != nullptr) {
                error = "option '--no-" + name + "' takes no value";
                return true;
            }
            field = negated ? 0 : 1;
            return true;
        }
        int32_t parsed = 0;
        // Both limits are inclusive. On/off options written as --key=N pass through here too, and
        // the field is not touched until the value has been accepted.
        if (!parse_int32(*value, parsed) || parsed < option.minimum || parsed > option.maximum) {
            error = "option '--" + name + "' needs a whole number from " +
                    std::to_string(option.minimum) + " to " + std::to_string(option.maximum) +
                    ", not '" + *value + "'";
            return true;
        }
        field = parsed;
        return true;
    }
    return false;
}

}  // namespace

// Works in two stages: the loop records what each word asks for, then the checks after it judge
// the combination, so the order of the options does not matter to them. `error` must be empty on
// entry, since several branches test it to learn whether something failed.
bool parse_command_line(int argc, char** argv, CommandLine& commandLine, std::string& error) {
    // Counts each -p and -f, because the flags in `commandLine` cannot tell one pattern from two.
    int patternSources = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const std::string word = argv[i];
        // A lone "-", an empty word and everything after "--" count as the folder. The empty test
        // has to come before word[0] is compared.
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
            // Tests the flag and not the text, since an empty word is also taken as a folder.
            if (commandLine.folderGiven) {
                error = "only one FOLDER may be given ('" + commandLine.folder + "' and '" + word +
                        "')";
                return false;
            }
            commandLine.folder = word;
            commandLine.folderGiven = true;
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }

        // Split --name=value.
        std::string name = word;
        std::string inlineValue;
        bool hasInlineValue = false;
        if (word.compare(0, 2, "--") == 0) {
            // Cuts at the first '=', so "--where=a=b" gives the name "--where" and the value
            // "a=b". Words with a single dash are not cut: "-p=x" stays whole and ends as an
            // unknown option.
            const std::size_t equals = word.find('=');
            if (equals != std::string::npos) {
                name = word.substr(0, equals);
                inlineValue = word.substr(equals + 1);
                hasInlineValue = true;
            }
        }
        // The value of an option that takes one: inline, or the next word.
        auto take_value = [&](std::string& value) {
            // An inline value counts even when empty: "--pattern=" gives an empty pattern and
            // leaves the next word alone.
            if (hasInlineValue) {
                value = inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                error = "option '" + name + "' needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not parsed again as a word. It is taken
            // whatever it looks like: "-p --json" makes "--json" the pattern.
            value = argv[++i];
            return true;
        };

        if (name == "-h" || name == "--help") {
            // Parsing goes on after this, so a bad word later in the line still fails the whole
            // command.
            commandLine.help = true;
        } else if (name == "--version") {
            commandLine.version = true;
        } else if (name == "-p" || name == "--pattern") {
            patternSources++;
            if (!take_value(commandLine.patternText)) {
                return false;
            }
            commandLine.patternGiven = true;
        } else if (name == "-f" || name == "--pattern-file") {
            patternSources++;
            if (!take_value(commandLine.patternFile)) {
                return false;
            }
            commandLine.patternFromFile = true;
            // Set for both sources, so the checks below need only one flag for "a pattern was
            // given"; patternFromFile tells which source it was.
            commandLine.patternGiven = true;
        } else if (name == "--results") {
            if (!take_value(commandLine.resultsPath) || commandLine.resultsPath.empty()) {
                // Two failures meet here: a missing value, for which take_value has already set
                // the message, and an empty one, for which it has not. The same scheme serves the
                // other options that need a path.
                if (error.empty()) {
                    error = "option '--results' needs a file name";
                }
                return false;
            }
        } else if (name == "--open" && !hasInlineValue) {
            // A switch like this takes no value. Written as "--open=1" it misses this branch and
            // goes on to the option table near the end of the chain.
            commandLine.openResults = true;
        } else if (name == "--read-only" && !hasInlineValue) {
            commandLine.engine.readOnly = true;
        } else if (name == "--reference-matcher" && !hasInlineValue) {
            commandLine.engine.literalReaderAndMatcher = true;
        } else if (name == "--one-thread" && !hasInlineValue) {
            // Turns off the reading ahead that command_line_engine() switches on by default.
            commandLine.engine.readAhead = false;
        } else if (name == "--summary" && !hasInlineValue) {
            commandLine.summary = true;
        } else if (name == "--mark" && !hasInlineValue) {
            commandLine.markMatches = true;
        } else if (name == "--json" && !hasInlineValue) {
            commandLine.json = true;
        } else if (name == "--browse" && !hasInlineValue) {
            commandLine.browse = true;
        } else if (name == "--best" && !hasInlineValue) {
            commandLine.best = true;
        } else if (name == "--stats" && !hasInlineValue) {
            commandLine.stats = true;
        } else if (name == "--dupes" && !hasInlineValue) {
            commandLine.dupes = true;
        } else if (name == "--keep-going" && !hasInlineValue) {
            commandLine.keepGoing = true;
        } else if (name == "--library") {
            if (!take_value(commandLine.libraryPath) || commandLine.libraryPath.empty()) {
                if (error.empty()) {
                    error = "option '--library' needs a file or a folder";
                }
                return false;
            }
            commandLine.libraryGiven = true;
        } else if (name == "--where") {
            if (!take_value(commandLine.where)) {
                return false;
            }
            // An empty expression is accepted here, so the flag, not the text, tells whether a
            // filter was asked for.
            commandLine.whereGiven = true;
        } else if (name == "--export") {
            if (!take_value(commandLine.exportPath) || commandLine.exportPath.empty()) {
                if (error.empty()) {
                    error = "option '--export' needs a file name";
                }
                return false;
            }
            commandLine.exportGiven = true;
        } else if (name == "--solutions") {
            if (!take_value(commandLine.solutionsPath) || commandLine.solutionsPath.empty()) {
                if (error.empty()) {
                    error = "option '--solutions' needs a file or a folder";
                }
                return false;
            }
            commandLine.solutionsGiven = true;
        } else if (name == "--like") {
            if (!take_value(commandLine.likePath) || commandLine.likePath.empty()) {
                if (error.empty()) {
                    error = "option '--like' needs a file";
                }
                return false;
            }
            commandLine.likeGiven = true;
        } else if (name == "--top") {
            std::string value;
            if (!take_value(value)) {
                return false;
            }
            // The number goes straight into the field, so after a refused "0" the field holds 0;
            // the caller must not use `commandLine` after a false result.
            if (!parse_int32(value, commandLine.top) || commandLine.top < 1) {
                error = "option '--top' needs a whole number of 1 or more, not '" + value + "'";
                return false;
            }
            commandLine.topGiven = true;
        } else if (name == "--similar") {
            std::string value;
            if (!take_value(value)) {
                return false;
            }
            // Since 0 is refused, a `similar` of 0 can stand for "not given" in the checks below.
            if (!parse_int32(value, commandLine.similar) || commandLine.similar < 1 ||
                commandLine.similar > 99) {
                error = "option '--similar' needs a whole number from 1 to 99, not '" + value + "'";
                return false;
            }
        } else if (name.compare(0, 2, "--") == 0) {
            // "--no-html" gives the key "html" with negated set, and "--html" the same key without
            // it. A table key that itself began with "no-" could not be reached.
            const bool negated = name.compare(0, 5, "--no-") == 0;
            const std::string key = name.substr(negated ? 5 : 2);
            if (!apply_numeric_option(commandLine.options, key,
                                      hasInlineValue ? &inlineValue : nullptr, negated, error)) {
                // An unknown key returns false without a message and gets one here, while a known
                // key with a bad value has already set its own. The single test below then catches
                // both.
                error = "unknown option '" + word + "'";
            }
            if (!error.empty()) {
                return false;
            }
        } else {
            error = "unknown option '" + word + "'";
            return false;
        }
    }
    // Help and version need neither a folder nor a pattern, so the combination checks are skipped.
    if (commandLine.help || commandLine.version) {
        return true;
    }
    if (commandLine.browse && commandLine.options.HTML == 0) {
        error = "--browse writes the results page: it does not go with --no-html";
        return false;
    }
    // topGiven is needed because `top` has a default of 20 and cannot show whether the user set
    // it.
    if (commandLine.topGiven && !commandLine.likeGiven) {
        error = "--top goes with --like";
        return false;
    }
    // The modes --like, --solutions and --dupes are tried in this order, and each returns from its
    // own block. They therefore never reach the demand for a pattern further down, and each has to
    // check for the folder itself.
    if (commandLine.likeGiven) {
        if (commandLine.patternGiven || commandLine.libraryGiven || commandLine.dupes ||
            commandLine.solutionsGiven || commandLine.similar != 0 || commandLine.stats ||
            commandLine.exportGiven || commandLine.browse) {
            error =
                "--like takes no pattern, --library, --dupes, --similar, --solutions, --stats, "
                "--export or --browse";
            return false;
        }
        if (!commandLine.folderGiven) {
            error = "no FOLDER given";
            return false;
        }
        return true;
    }
    // --like is ruled out by now, so it need not be in this list. --export and --browse are not
    // refused here, unlike under --like.
    if (commandLine.solutionsGiven) {
        if (commandLine.patternGiven || commandLine.libraryGiven || commandLine.dupes ||
            commandLine.stats || commandLine.similar != 0) {
            error = "--solutions takes no pattern, --library, --dupes, --similar or --stats";
            return false;
        }
        if (!commandLine.folderGiven) {
            error = "no FOLDER given";
            return false;
        }
        return true;
    }
    // `similar` is left alone in this block, as this is the mode it belongs to.
    if (commandLine.dupes) {
        if (commandLine.patternGiven || commandLine.libraryGiven) {
            error = "--dupes takes no pattern";
            return false;
        }
        if (!commandLine.folderGiven) {
            error = "no FOLDER given";
            return false;
        }
        return true;
    }
    // The --dupes block has returned by now, so a nonzero value here means --similar was given
    // without it.
    if (commandLine.similar != 0) {
        error = "--similar goes with --dupes";
        return false;
    }
    if (commandLine.libraryGiven && commandLine.patternGiven) {
        error = "give either a pattern (-p TEXT or -f FILE) or a library (--library), not both";
        return false;
    }
    // Catches "-p A -p B" as well as "-p A -f B"; in both cases the count is 2.
    if (patternSources > 1) {
        error = "give the pattern once: either -p TEXT or -f FILE";
        return false;
    }
    // A library stands in for the pattern, while --where or --stats is enough without either.
    if (!commandLine.patternGiven && !commandLine.libraryGiven && !commandLine.whereGiven &&
        !commandLine.stats) {
        error =
            "no pattern given: use -p TEXT or -f FILE (or --library FILE|FOLDER, or --where "
            "EXPR or --stats alone)";
        return false;
    }
    if (!commandLine.folderGiven) {
        error = "no FOLDER given";
        return false;
    }
    return true;
}
