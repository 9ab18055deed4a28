// report_text.h: the sentences of the reports, each built once for the output pane and for the
// results page, and the escaping the page needs.
#pragma once

#include <cstdint>
#include <string>

// Where a report goes: the pane shows the text as it is; the page gets paragraph tags and an
// escaped path.
enum ReportTarget {
    toPane,
    toPage,
};

// Escapes & < > " for the results page.
std::string html_escape(const char* text);

// The percentage as "%0.2f" writes it. A run shows few distinct percentages, one for each
// matched count, so the last ones written are kept (for each thread) and printf runs once for
// each; the text is valid until the next call, or is in `spare` when too long to keep.
const char* percentage_text(double percentage, std::string& spare);
// The head of a match report: the matched count and percentage, the lines and the file.
std::string match_report_text(ReportTarget target, int64_t matchedCount, double percentage,
                              int64_t firstLine, int64_t lastLine, const char* path,
                              int64_t levelNumber);
// The sentence of --best, without line end: "Best placement of 3 that pass: turned a quarter
// left, rows 2 to 4 and columns 1 to 3 of the level." (rows and columns counted from 1).
std::string best_placement_text(int64_t passing, const char* orientationName, int32_t top,
                                int32_t left, int32_t rows, int32_t cols);

// The head of the report of a level selected by a filter alone: the match report's without its
// matched count and percentage.
std::string selected_level_text(ReportTarget target, int64_t firstLine, int64_t lastLine,
                                const char* path, int64_t levelNumber);
// The head of an invalid-level report, with the reason (ended by CR LF) and where the level is.
std::string invalid_level_text(ReportTarget target, const char* reason, int64_t firstLine,
                               int64_t lastLine, const char* path);
// The page line of a marked match: the pattern's orientation and the window of the level it was
// compared with (`top` and `left` from 0; the line counts from 1). `partial` says that the
// pattern is larger than the level and only the overlap was compared.
std::string placement_text(const char* orientationName, int32_t top, int32_t left, int32_t rows,
                           int32_t cols, bool partial);
// The verdict on the move string the pattern came from.
const char* solution_verdict_text(bool solves);

enum RowError {
    rowHasTab,
    rowTooLong,
    levelTooTall,
};
// The pane line of a row error that ends the run.
std::string row_error_text(RowError error, int64_t line, const char* path);
// What a row error is, in the words of its pane line, with its line: "tab character found on
// line 7", ...
std::string row_error_reason(RowError error, int64_t line);
// A word for a row error in a report for scripts: "tab", "rowTooLong", "levelTooTall".
const char* row_error_name(RowError error);
// The message box text of a row error; `rowText` is the offending row.
std::string row_error_box_text(RowError error, int64_t line, const char* path, const char* rowText);
