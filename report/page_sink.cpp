// page_sink.cpp: writes a search's reports to the results page.
#include "report/page_sink.h"

#include <string>

#include "report/render.h"
#include "report/report_text.h"

namespace {

std::FILE* file_of(void* self) { return static_cast<ResultsPage*>(self)->file; }

void write_text(std::FILE* file, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), file);
}

void level_reported(void* self, const LevelReport& report) {
    std::FILE* file = file_of(self);
    if (report.invalidReason != nullptr) {
        write_text(file, invalid_level_text(toPage, report.invalidReason, report.firstLine,
                                            report.lastLine, report.path));
        print_level_html(file, report.level);
        return;
    }
    const MatchResult& match = report.match;
    write_text(file,
               match_report_text(toPage, match.matchedCount, report.percentage, report.firstLine,
                                 report.lastLine, report.path, report.levelNumber));
    if (report.marks == nullptr) {
        print_level_html(file, report.level);
        return;
    }
    write_text(file, placement_text(report.orientationName, match.levelRow, match.levelCol,
                                    match.rows, match.cols, report.partial));
    print_marked_level_html(file, report.level, *report.marks);
}

void line_after_match(void* self, const char* text) {
    write_text(file_of(self), html_escape(text) + "<br>");
}

}  // namespace

void write_page_head(std::FILE* file, bool markMatches) {
    std::fputs("<h1>Search Results</h1>\n\n", file);
    if (markMatches) {
        std::fputs(marked_page_head().c_str(), file);
    }
}

ReportSink page_sink(ResultsPage& page) {
    ReportSink sink;
    sink.self = &page;
    sink.levelReported = level_reported;
    sink.lineAfterMatch = line_after_match;
    return sink;
}
