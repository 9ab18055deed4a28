// search_report.cpp: tells each sink of a run what the search found, in order.
#include "report/search_report.h"

void tell_run_begins(const ReportSinks& sinks, const RunHeading& heading) {
    for (const ReportSink& sink : sinks) {
        if (sink.runBegins != nullptr) {
            sink.runBegins(sink.self, heading);
        }
    }
}

void tell_level_reported(const ReportSinks& sinks, const LevelReport& report) {
    for (const ReportSink& sink : sinks) {
        if (sink.levelReported != nullptr) {
            sink.levelReported(sink.self, report);
        }
    }
}

void tell_line_after_match(const ReportSinks& sinks, const char* text) {
    for (const ReportSink& sink : sinks) {
        if (sink.lineAfterMatch != nullptr) {
            sink.lineAfterMatch(sink.self, text);
        }
    }
}

void tell_row_error(const ReportSinks& sinks, const RowErrorReport& error) {
    for (const ReportSink& sink : sinks) {
        if (sink.rowError != nullptr) {
            sink.rowError(sink.self, error);
        }
    }
}

void tell_passed_over(const ReportSinks& sinks, const char* text) {
    for (const ReportSink& sink : sinks) {
        if (sink.passedOver != nullptr) {
            sink.passedOver(sink.self, text);
        }
    }
}

void tell_file_ends(const ReportSinks& sinks) {
    for (const ReportSink& sink : sinks) {
        if (sink.fileEnds != nullptr) {
            sink.fileEnds(sink.self);
        }
    }
}

void tell_run_ends(const ReportSinks& sinks, const RunTotals& totals) {
    for (const ReportSink& sink : sinks) {
        if (sink.runEnds != nullptr) {
            sink.runEnds(sink.self, totals);
        }
    }
}
