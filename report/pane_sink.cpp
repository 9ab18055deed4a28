// pane_sink.cpp: writes a search's reports to the output pane.
#include "report/pane_sink.h"

#include "base/output.h"
#include "report/render.h"
#include "report/report_text.h"

namespace {

Frontend* frontend_of(void* self) { return static_cast<Frontend*>(self); }

void level_reported(void* self, const LevelReport& report) {
    Frontend* frontend = frontend_of(self);
    if (report.invalidReason != nullptr) {
        append_output(frontend, invalid_level_text(toPane, report.invalidReason, report.firstLine,
                                                   report.lastLine, report.path)
                                    .c_str());
    } else {
        std::string text =
            match_report_text(toPane, report.match.matchedCount, report.percentage,
                              report.firstLine, report.lastLine, report.path, report.levelNumber);
        if (report.fromMoves) {
            text += solution_verdict_text(report.solves);
        }
        append_output(frontend, text.c_str());
    }
    print_level_text(frontend, report.level);
}

void show_text(void* self, const char* text) { append_output(frontend_of(self), text); }

void row_error(void* self, const RowErrorReport& error) {
    Frontend* frontend = frontend_of(self);
    append_output(frontend, row_error_text(error.error, error.line, error.path).c_str());
    show_message_box(
        frontend, "Error",
        row_error_box_text(error.error, error.line, error.path, error.rowText).c_str());
    if (error.error == rowHasTab) {
        output_printf(frontend, "line => %s\r\n", error.rowText);
    }
}

}  // namespace

ReportSink pane_sink(Frontend* frontend) {
    ReportSink sink;
    sink.self = frontend;
    sink.levelReported = level_reported;
    sink.lineAfterMatch = show_text;
    sink.rowError = row_error;
    sink.passedOver = show_text;
    return sink;
}
