// report_text.cpp: the sentences of the reports.
#include "report/report_text.h"

#include <charconv>
#include <cstdio>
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
    // Every marker ends in its colon: each colon of the text is looked back from.
    static const char* const names[] = {"title", "Title", "TITLE", "author", "Author", "AUTHOR"};
    for (const char* colon = std::strchr(text, ':'); colon != nullptr;
         colon = std::strchr(colon + 1, ':')) {
        const std::size_t before = static_cast<std::size_t>(colon - text);
        for (const char* name : names) {
            const std::size_t length = std::strlen(name);
            if (before >= length && std::memcmp(colon - length, name, length) == 0) {
                return true;
            }
        }
    }
    return false;
}

namespace {

void append_number(std::string& text, int64_t number) {
    char digits[24];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, end.ptr);
}

// The percentage as "%0.2f" writes it. A run shows few distinct percentages, one for each
// matched count, so the last ones written are kept and printf runs once for each.
void append_percentage(std::string& text, double percentage) {
    struct Written {
        uint64_t bits;
        bool used;
        char text[32];
    };
    thread_local Written written[16];
    uint64_t bits;
    std::memcpy(&bits, &percentage, sizeof bits);
    Written& slot = written[(bits ^ bits >> 20 ^ bits >> 40) & 15];
    if (!slot.used || slot.bits != bits) {
        const int length = std::snprintf(slot.text, sizeof slot.text, "%0.2f", percentage);
        if (length < 0 || length >= static_cast<int>(sizeof slot.text)) {
            text += format_text("%0.2f", percentage);
            return;
        }
        slot.bits = bits;
        slot.used = true;
    }
    text += slot.text;
}

}  // namespace

std::string match_report_text(ReportTarget target, int64_t matchedCount, double percentage,
                              int64_t firstLine, int64_t lastLine, const char* path,
                              int64_t levelNumber) {
    // Built by hand rather than by printf: a search may report a hundred thousand levels.
    const bool page = target == toPage;
    const char* paragraph = page ? "<p>" : "";
    std::string text;
    text.reserve(200 + std::strlen(path));
    text += page ? "<br><hr>\n\r\n" : "\r\n";
    text += paragraph;
    text += "matchedCount = ";
    append_number(text, matchedCount);
    text += "\r\n";
    text += paragraph;
    text += "Matched ";
    append_percentage(text, percentage);
    text += "%.\r\n";
    text += paragraph;
    text += "We have a matched level from line number ";
    append_number(text, firstLine);
    text += " to ";
    append_number(text, lastLine);
    text += " in the file\r\n\"";
    if (page) {
        text += html_escape(path);
    } else {
        text += path;
    }
    text += "\"\r\n";
    text += paragraph;
    text += "(Level ";
    append_number(text, levelNumber);
    text += " in the file.)";
    return text;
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
