// report_text.cpp: the sentences of the reports.
#include "report/report_text.h"

#include <cstring>

#include "base/limits.h"
#include "base/output.h"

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

bool holds_marker(const char* text) {
    static const char* const markers[] = {
        "title:", "Title:", "TITLE:", "author:", "Author:", "AUTHOR:"};
    for (const char* marker : markers) {
        if (std::strstr(text, marker) != nullptr) {
            return true;
        }
    }
    return false;
}

std::string match_report_text(ReportTarget target, int64_t matchedCount, double percentage,
                              int64_t firstLine, int64_t lastLine, const char* path,
                              int64_t levelNumber) {
    const bool page = target == toPage;
    return format_text(
        "%s\r\n%smatchedCount = %lld\r\n%sMatched %0.2f%%.\r\n%sWe have a matched level from "
        "line number %lld to %lld in the file\r\n\"%s\"\r\n%s(Level %lld in the file.)",
        page ? "<br><hr>\n" : "", page ? "<p>" : "", static_cast<long long>(matchedCount),
        page ? "<p>" : "", percentage, page ? "<p>" : "", static_cast<long long>(firstLine),
        static_cast<long long>(lastLine), page ? html_escape(path).c_str() : path,
        page ? "<p>" : "", static_cast<long long>(levelNumber));
}

std::string invalid_level_text(ReportTarget target, const char* reason, int64_t firstLine,
                               int64_t lastLine, const char* path) {
    const bool page = target == toPage;
    return format_text(
        "%s\r\n\r\ninvalid level -- %s%sThe invalid level is read from lines %lld to %lld of file "
        "\"%s\" is skipped",
        page ? "<p>" : "", reason, page ? "<p>" : "", static_cast<long long>(firstLine),
        static_cast<long long>(lastLine), page ? html_escape(path).c_str() : path);
}

std::string placement_text(const char* orientationName, int32_t top, int32_t left, int32_t rows,
                           int32_t cols, bool partial) {
    std::string text = format_text(
        "\n<p>Pattern %s, compared with rows %d to %d and columns %d to %d of the level.",
        orientationName, top + 1, top + rows, left + 1, left + cols);
    if (partial) {
        text +=
            " The pattern is larger than the level: its cells beyond the level were not "
            "compared.";
    }
    return text + "\n";
}

const char* solution_verdict_text(bool solves) {
    return solves ? "\r\nLURD string is a solution to this level!\r\n"
                  : "\r\nLURD string is NOT a solution to this level!\r\n";
}

std::string row_error_text(RowError error, int64_t line, const char* path) {
    const long long number = static_cast<long long>(line);
    switch (error) {
        case rowHasTab:
            return format_text("Error: tab character found on line %lld of file \"%s\"\r\n", number,
                               path);
        case rowTooLong:
            return format_text(
                "Error: level data line longer than MAX_LEVEL_SIZE (%d) on line %lld of file "
                "\"%s\"\r\n",
                MAX_LEVEL_SIZE, number, path);
        default:
            return format_text("Error: level longer than %d rows on line %lld of file \"%s\"\r\n",
                               MAX_LEVEL_SIZE, number, path);
    }
}

std::string row_error_box_text(RowError error, int64_t line, const char* path,
                               const char* rowText) {
    if (error == rowHasTab) {
        return format_text(
            "Error: tab character found on line %lld of file \"%s\"\r\nline => %s\r\nInvalid "
            "character found in leve data!  Please fix file before continue!",
            static_cast<long long>(line), path, rowText);
    }
    // An over-long row and an over-tall level share one box text.
    return format_text("level data line longer than MAX_LEVEL_SIZE (%d):\n", MAX_LEVEL_SIZE);
}
