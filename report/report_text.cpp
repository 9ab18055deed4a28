// report_text.cpp: the sentences of the reports.
#include "report/report_text.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "base/limits.h"
#include "base/output.h"

// Builds the sentences of the reports and writes none of them itself: the functions return text
// for the sinks to output. Match and selected reports share level_report_head, which measures its
// pieces, writes them through TextWriter into one buffer and cuts off the spare end. Functions
// that take a target add paragraph tags and escape the path when it is the page. The placement
// sentences take rows and columns counted from 0 and show them from 1.
std::string html_escape(const char* text) {
    std::string escaped;
    for (; *text != '\0'; text++) {
        // Each source character is looked at once, so the ampersand of an entity just added is
        // never escaped a second time.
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

namespace {

// Room for one whole number as to_chars writes it.
constexpr std::size_t numberRoom = 24;

// Writes a text's pieces one after another into room made for them beforehand.
struct TextWriter {
    // The next free byte. No put checks for room, so the buffer must be large enough for
    // everything written.
    char* to;

    void put(const char* text, std::size_t length) {
        std::memcpy(to, text, length);
        to += length;
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    // An int64_t takes at most 20 characters, sign included, so it fits numberRoom and to_chars
    // cannot fail. It writes no terminator; the end it returns is where the next piece goes.
    void put_number(int64_t number) { to = std::to_chars(to, to + numberRoom, number).ptr; }
};

}  // namespace

// Formats a percentage with two decimals, reusing the text when the same value is still in the
// thread's table. The pointer leads into a shared slot or into `spare`, so use or copy the text
// before the next call on this thread, and keep `spare` alive meanwhile.
const char* percentage_text(double percentage, std::string& spare) {
    struct Written {
        uint64_t bits;
        bool used;
        char text[32];
    };
    thread_local Written written[16];
    uint64_t bits;
    // Values are compared by their bits, so 0.0 and -0.0, which print differently, count as
    // different, and a NaN equals itself.
    std::memcpy(&bits, &percentage, sizeof bits);
    // Mixes low, middle and high bits and keeps four, giving a slot from 0 to 15. Different values
    // may share a slot and then replace each other: 50.0 and 100.0 both land in slot 0, since all
    // their bits below bit 48 are zero.
    Written& slot = written[(bits ^ bits >> 20 ^ bits >> 40) & 15];
    if (!slot.used || slot.bits != bits) {
        const int length = std::snprintf(slot.text, sizeof slot.text, "%0.2f", percentage);
        if (length < 0 || length >= static_cast<int>(sizeof slot.text)) {
            spare = format_text("%0.2f", percentage);
            return spare.c_str();
        }
        slot.bits = bits;
        slot.used = true;
    }
    return slot.text;
}

namespace {

// A level's report head: with `counts`, the matched count and percentage, then the lines and
// the file.
std::string level_report_head(ReportTarget target, bool counts, int64_t matchedCount,
                              double percentage, int64_t firstLine, int64_t lastLine,
                              const char* path, int64_t levelNumber) {
    // Written in place rather than by printf or appends: a search may report a hundred
    // thousand levels.
    const bool page = target == toPage;
    const char* paragraph = page ? "<p>" : "";
    // Kept in a local because shownPath points into it until the text is complete.
    const std::string escapedPath = page ? html_escape(path) : std::string();
    const char* shownPath = page ? escapedPath.c_str() : path;
    std::string spare;
    const char* shownPercentage = counts ? percentage_text(percentage, spare) : "";
    // The sentences' own text is less than 200 bytes.
    std::string text(200 + std::strlen(shownPath) + std::strlen(shownPercentage) + 4 * numberRoom,
                     '\0');
    TextWriter writer{&text[0]};
    writer.put(page ? "<br><hr>\n\r\n" : "\r\n");
    if (counts) {
        writer.put(paragraph);
        writer.put("matchedCount = ");
        writer.put_number(matchedCount);
        writer.put("\r\n");
        writer.put(paragraph);
        writer.put("Matched ");
        writer.put(shownPercentage);
        writer.put("%.\r\n");
    }
    writer.put(paragraph);
    writer.put("We have a matched level from line number ");
    writer.put_number(firstLine);
    writer.put(" to ");
    writer.put_number(lastLine);
    writer.put(" in the file\r\n\"");
    writer.put(shownPath);
    writer.put("\"\r\n");
    writer.put(paragraph);
    writer.put("(Level ");
    writer.put_number(levelNumber);
    writer.put(" in the file.)");
    // The buffer was sized for the worst case; cutting it at the writer's position drops the
    // unused bytes.
    text.resize(static_cast<std::size_t>(writer.to - text.data()));
    return text;
}

}  // namespace

std::string match_report_text(ReportTarget target, int64_t matchedCount, double percentage,
                              int64_t firstLine, int64_t lastLine, const char* path,
                              int64_t levelNumber) {
    return level_report_head(target, true, matchedCount, percentage, firstLine, lastLine, path,
                             levelNumber);
}

std::string selected_level_text(ReportTarget target, int64_t firstLine, int64_t lastLine,
                                const char* path, int64_t levelNumber) {
    // The two zeros are never printed, as `counts` is false.
    return level_report_head(target, false, 0, 0.0, firstLine, lastLine, path, levelNumber);
}

std::string best_placement_text(int64_t passing, const char* orientationName, int32_t top,
                                int32_t left, int32_t rows, int32_t cols) {
    // The last row is (top + 1) + rows - 1, so top 4 with 3 rows reads as rows 5 to 7.
    return format_text(
        "Best placement of %lld that pass: %s, rows %d to %d and columns %d to %d of the level.",
        static_cast<long long>(passing), orientationName, top + 1, top + rows, left + 1,
        left + cols);
}

std::string invalid_level_text(ReportTarget target, const char* reason, int64_t firstLine,
                               int64_t lastLine, const char* path) {
    const bool page = target == toPage;
    // The escaped path is a temporary, but it lives until format_text returns, so its c_str
    // pointer holds for the call.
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
        // Any error other than the two above is reported as a level with too many rows. The same
        // limit serves for the length of a row and the number of rows.
        default:
            return format_text("Error: level longer than %d rows on line %lld of file \"%s\"\r\n",
                               MAX_LEVEL_SIZE, number, path);
    }
}

std::string row_error_reason(RowError error, int64_t line) {
    const long long number = static_cast<long long>(line);
    switch (error) {
        case rowHasTab:
            return format_text("tab character found on line %lld", number);
        case rowTooLong:
            return format_text("level data line longer than MAX_LEVEL_SIZE (%d) on line %lld",
                               MAX_LEVEL_SIZE, number);
        default:
            return format_text("level longer than %d rows on line %lld", MAX_LEVEL_SIZE, number);
    }
}

const char* row_error_name(RowError error) {
    // The names are string literals, so the pointers stay valid and must not be freed.
    switch (error) {
        case rowHasTab:
            return "tab";
        case rowTooLong:
            return "rowTooLong";
        default:
            return "levelTooTall";
    }
}

std::string row_error_box_text(RowError error, int64_t line, const char* path,
                               const char* rowText) {
    // Just the tab text uses line, path and rowText; the other errors ignore them.
    if (error == rowHasTab) {
        return format_text(
            "Error: tab character found on line %lld of file \"%s\"\r\nline => %s\r\nInvalid "
            "character found in leve data!  Please fix file before continue!",
            static_cast<long long>(line), path, rowText);
    }
    // An over-long row and an over-tall level share one box text.
    return format_text("level data line longer than MAX_LEVEL_SIZE (%d):\n", MAX_LEVEL_SIZE);
}
