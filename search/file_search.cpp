// file_search.cpp: searches one collection file: reports invalid levels, matches every level
// against the pattern, and reports each match with its rendering, its move-string verdict and
// the title and author lines that follow it.
#include "search/file_search.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "grid/normalize.h"
#include "grid/xsb_symbols.h"
#include "match/matcher.h"
#include "pattern/solution_check.h"
#include "search/collection_reader.h"
#include "search/options.h"
#include "search/output.h"
#include "search/render.h"
#include "search/search_run.h"

namespace {

// Set while the lines after a shown match may still be shown.
bool afterMatch = false;

std::string format_text(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

std::string format_text(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(&text[0], text.size() + 1, format, arguments);
    }
    va_end(arguments);
    return text;
}

// Writes `text` to the results file, when one is open.
void write_results(const std::string& text) {
    if (searchOptions.HTML && searchOptions.resultsFile != nullptr) {
        std::fwrite(text.data(), 1, text.size(), searchOptions.resultsFile);
    }
}

bool holds_marker(const char* text) {
    static const char* const markers[] = {"title:", "Title:", "TITLE:",
                                          "author:", "Author:", "AUTHOR:"};
    for (const char* marker : markers) {
        if (std::strstr(text, marker) != nullptr) {
            return true;
        }
    }
    return false;
}

double match_percentage() {
    if (totalNumOfTiles == 0) {
        return 100.0;
    }
    return static_cast<double>(matchedCount) / static_cast<double>(totalNumOfTiles) * 100.0;
}

void report_invalid_level(Window window, const char* path, const Level* level, int code,
                          int64_t firstLine, int64_t lastLine) {
    append_output(window, "\r\n\r\ninvalid level -- ");
    write_results("<p>\r\n\r\ninvalid level -- ");
    append_output(window, validity_reason(code));
    write_results(validity_reason(code));
    const char* format = "The invalid level is read from lines %lld to %lld of file \"%s\" is skipped";
    output_printf(window, format, static_cast<long long>(firstLine),
                  static_cast<long long>(lastLine), path);
    write_results("<p>" + format_text(format, static_cast<long long>(firstLine),
                                      static_cast<long long>(lastLine),
                                      html_escape(path).c_str()));
    print_level_text(level);
    print_level_html(level);
}

void report_row_error(Window window, const char* path, const LevelRead& read, ReadResult error) {
    const long long line = static_cast<long long>(read.errorLine);
    if (error == readTabError) {
        output_printf(window, "Error: tab character found on line %lld of file \"%s\"\r\n", line,
                      path);
        const std::string box = format_text(
            "Error: tab character found on line %lld of file \"%s\"\r\nline => %s\r\nInvalid "
            "character found in leve data!  Please fix file before continue!",
            line, path, read.errorText);
        show_message_box(window, "Error", box.c_str());
        output_printf(window, "line => %s\r\n", read.errorText);
    } else {
        // An over-long row or an over-tall level ends the run as a tab does.
        if (error == readRowTooLong) {
            output_printf(window,
                          "Error: level data line longer than MAX_LEVEL_SIZE (%d) on line %lld of "
                          "file \"%s\"\r\n",
                          MAX_LEVEL_SIZE, line, path);
        } else {
            output_printf(window,
                          "Error: level longer than %d rows on line %lld of file \"%s\"\r\n",
                          MAX_LEVEL_SIZE, line, path);
        }
        const std::string box =
            format_text("level data line longer than MAX_LEVEL_SIZE (%d):\n", MAX_LEVEL_SIZE);
        show_message_box(window, "Error", box.c_str());
    }
    searchOptions.stopRequested = 1;
}

}  // namespace

std::string html_escape(const char* text) {
    std::string escaped;
    for (; *text != '\0'; text++) {
        switch (*text) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += *text;
        }
    }
    return escaped;
}

void print_trailing_line(Window window, const char* text) {
    if (!searchOptions.Debug && !holds_marker(text)) {
        return;
    }
    append_output(window, text);
    write_results(html_escape(text) + "<br>");
}

bool search_level(Window window, const char* path, Level* level, int code, int64_t firstLine,
                  int64_t lastLine, int64_t levelNumber, const char* endLine) {
    if (code != 0 && !searchOptions.IgnoreInvalid) {
        report_invalid_level(window, path, level, code, firstLine, lastLine);
        free_level(level);
        return false;
    }
    if (searchOptions.stopRequested) {
        free_level(level);
        return true;
    }
    searchProgress.levelsSearched++;
    if (searchOptions.Normalize) {
        Level* normalized = normalize_level(level);
        free_level(level);
        if (normalized == nullptr) {
            return false;
        }
        level = normalized;
    }
    if (!match_level(level)) {
        free_level(level);
        return false;
    }

    const long long first = static_cast<long long>(firstLine);
    const long long last = static_cast<long long>(lastLine);
    const long long number = static_cast<long long>(levelNumber);
    const long long matched = static_cast<long long>(matchedCount);
    const double percentage = match_percentage();
    std::string pane = format_text(
        "\r\nmatchedCount = %lld\r\nMatched %0.2f%%.\r\nWe have a matched level from line "
        "number %lld to %lld in the file\r\n\"%s\"\r\n(Level %lld in the file.)",
        matched, percentage, first, last, path, number);
    if (searchOptions.patternFromLurd) {
        if (is_lurd_solution(level, searchOptions.lurdString.c_str())) {
            pane += "\r\nLURD string is a solution to this level!\r\n";
        } else {
            pane += "\r\nLURD string is NOT a solution to this level!\r\n";
            if (searchOptions.invalidLURD && searchOptions.LurdMatch) {
                free_level(level);
                return false;
            }
        }
    }

    append_output(window, pane.c_str());
    write_results(format_text("<br><hr>\n\r\n<p>matchedCount = %lld\r\n<p>Matched %0.2f%%.\r\n"
                              "<p>We have a matched level from line number %lld to %lld in the "
                              "file\r\n\"%s\"\r\n<p>(Level %lld in the file.)",
                              matched, percentage, first, last, html_escape(path).c_str(),
                              number));
    print_level_html(level);
    print_level_text(level);
    searchProgress.matchesShown++;
    afterMatch = true;
    if (!is_blank_line(endLine)) {
        print_trailing_line(window, endLine);
    }
    if (searchOptions.FirstMatch) {
        searchOptions.stopRequested = 1;
    }
    free_level(level);
    return false;
}

void search_file(Window window, const char* path) {
    messageBoxOwner = window;
    afterMatch = false;
    CollectionReader* reader = open_collection(path);
    if (reader == nullptr) {
        output_printf(window, "Error in opening input file \"%s\"\r\n", path);
        return;
    }
    searchProgress.filesSearched++;
    auto betweenLine = [window](const char* text) {
        if (afterMatch) {
            print_trailing_line(window, text);
        }
    };
    for (;;) {
        LevelRead read;
        const ReadResult result = read_next_level(reader, &read, betweenLine);
        if (result == readEndOfFile) {
            break;
        }
        if (result != readLevel) {
            report_row_error(window, path, read, result);
            break;
        }
        afterMatch = false;
        if (search_level(window, path, read.level, read.code, read.firstLine, read.lastLine,
                         read.levelNumber, read.endLine)) {
            break;
        }
    }
    close_collection(reader);
}
