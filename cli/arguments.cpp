// arguments.cpp: parses the command line of boxhound into the search options.
#include "cli/arguments.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/limits.h"
#include "base/options.h"
#include "base/text_decoding.h"

namespace {

bool parse_int32(const std::string& text, int32_t& value) {
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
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
    for (const OptionSpec& option : optionTable) {
        if (name != option.flag) {
            continue;
        }
        int32_t& field = options.*option.member;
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

bool parse_command_line(int argc, char** argv, CommandLine& commandLine, std::string& error) {
    int patternSources = 0;
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const std::string word = argv[i];
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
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
            const std::size_t equals = word.find('=');
            if (equals != std::string::npos) {
                name = word.substr(0, equals);
                inlineValue = word.substr(equals + 1);
                hasInlineValue = true;
            }
        }
        // The value of an option that takes one: inline, or the next word.
        auto take_value = [&](std::string& value) {
            if (hasInlineValue) {
                value = inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                error = "option '" + name + "' needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };

        if (name == "-h" || name == "--help") {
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
            commandLine.patternGiven = true;
        } else if (name == "--results") {
            if (!take_value(commandLine.resultsPath) || commandLine.resultsPath.empty()) {
                if (error.empty()) {
                    error = "option '--results' needs a file name";
                }
                return false;
            }
        } else if (name == "--open" && !hasInlineValue) {
            commandLine.openResults = true;
        } else if (name == "--read-only" && !hasInlineValue) {
            commandLine.engine.readOnly = true;
        } else if (name == "--reference-matcher" && !hasInlineValue) {
            commandLine.engine.literalReaderAndMatcher = true;
        } else if (name == "--one-thread" && !hasInlineValue) {
            commandLine.engine.readAhead = false;
        } else if (name == "--summary" && !hasInlineValue) {
            commandLine.summary = true;
        } else if (name == "--mark" && !hasInlineValue) {
            commandLine.markMatches = true;
        } else if (name == "--json" && !hasInlineValue) {
            commandLine.json = true;
        } else if (name == "--dupes" && !hasInlineValue) {
            commandLine.dupes = true;
        } else if (name == "--similar") {
            std::string value;
            if (!take_value(value)) {
                return false;
            }
            if (!parse_int32(value, commandLine.similar) || commandLine.similar < 1 ||
                commandLine.similar > 99) {
                error = "option '--similar' needs a whole number from 1 to 99, not '" + value + "'";
                return false;
            }
        } else if (name.compare(0, 2, "--") == 0) {
            const bool negated = name.compare(0, 5, "--no-") == 0;
            const std::string key = name.substr(negated ? 5 : 2);
            if (!apply_numeric_option(commandLine.options, key,
                                      hasInlineValue ? &inlineValue : nullptr, negated, error)) {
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
    if (commandLine.help || commandLine.version) {
        return true;
    }
    if (commandLine.dupes) {
        if (commandLine.patternGiven) {
            error = "--dupes takes no pattern";
            return false;
        }
        if (!commandLine.folderGiven) {
            error = "no FOLDER given";
            return false;
        }
        return true;
    }
    if (commandLine.similar != 0) {
        error = "--similar goes with --dupes";
        return false;
    }
    if (patternSources > 1) {
        error = "give the pattern once: either -p TEXT or -f FILE";
        return false;
    }
    if (!commandLine.patternGiven) {
        error = "no pattern given: use -p TEXT or -f FILE";
        return false;
    }
    if (!commandLine.folderGiven) {
        error = "no FOLDER given";
        return false;
    }
    return true;
}

bool read_pattern_file(const std::string& path, std::string& text, std::string& error) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : "the pattern file '" + path + "'";
    // Opened without waiting, so that a named pipe with no writer cannot hold the program up.
    const int fd =
        standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    struct stat status;
    if (!standardInput && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        close(fd);
        error = name + " is not a regular file: give a file, or '-' for standard input";
        return false;
    }
    if (!standardInput) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }

    // Read up to the first NUL byte, and no further than the largest pattern text. UTF-16 text
    // holds NUL bytes in its characters: it is decoded first and ends at its first NUL character.
    std::string bytes;
    bool failed = false;
    bool ended = false;
    char buffer[65536];
    while (!ended) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            failed = count < 0;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        const bool utf16 =
            bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0;
        if (!utf16) {
            const std::size_t nul = bytes.find('\0');
            if (nul != std::string::npos) {
                bytes.resize(nul);
                ended = true;
            }
        }
        if (bytes.size() > maxPatternTextBytes * (utf16 ? 2 : 1)) {
            break;
        }
    }
    const int readError = errno;
    if (!standardInput) {
        close(fd);
    }
    if (failed) {
        error = "cannot read " + name + ": " + std::strerror(readError);
        return false;
    }
    text = decode_text(bytes);
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    if (text.size() > maxPatternTextBytes) {
        error = name + " is larger than any pattern can be: a pattern text holds at most " +
                std::to_string(maxPatternTextBytes) + " bytes";
        return false;
    }
    return true;
}

std::string usage_text() {
    std::string text =
        "Usage: boxhound [OPTIONS] FOLDER\n"
        "       boxhound --dupes [--similar=P] [--json] [OPTIONS] FOLDER\n"
        "Searches every collection file below FOLDER (names ending in txt, xsb or sok) for a\n"
        "Sokoban pattern, in all eight orientations, and reports each level where it occurs.\n"
        "\n"
        "The pattern (exactly one of):\n"
        "  -p, --pattern TEXT         the pattern: XSB rows (wildcards A P B G O W X) or a\n"
        "                             LURD move string\n"
        "  -f, --pattern-file FILE    read the pattern from FILE ('-' for standard input)\n"
        "\n"
        "Options (N is a whole number; --KEY alone means 1, --no-KEY means 0):\n";
    for (const OptionSpec& option : optionTable) {
        char line[200];
        const std::string flag = std::string("--") + option.flag + "=N";
        std::snprintf(line, sizeof line, "  %-27s%s (default %d)\n", flag.c_str(), option.help,
                      static_cast<int>(option.defaultValue));
        text += line;
    }
    text +=
        "  --results FILE             the results page (default output.html beside the "
        "program,\n"
        "                             or ~/.cache/boxhound/output.html where the program "
        "may not\n"
        "                             write)\n"
        "  --open                     open the results page when the search ends (default "
        "off)\n"
        "  --mark                     mark on the results page where the pattern lies in each\n"
        "                             matched level (default off)\n"
        "  --json                     write a JSON Lines report to standard output instead of\n"
        "                             the pane text (default off)\n"
        "\n"
        "Duplicate levels (no pattern):\n"
        "  --dupes                    report the groups of levels that are the same: the same\n"
        "                             text, Exact-Id or Unique-Id (see the README)\n"
        "  --similar=P                also near duplicates, alike at P per cent, 1 to 99\n"
        "  (--json writes one JSON object per group; --html, --results and --open act as for a\n"
        "  search; the other options do not count)\n"
        "\n"
        "  -h, --help                 show this help\n"
        "  --version                  show the version\n"
        "\n"
        "Exit status: 0 when the search ran, 1 after a fatal failure, 2 for usage errors and\n"
        "rejected input.\n";
    return text;
}
