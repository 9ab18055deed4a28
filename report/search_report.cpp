// search_report.cpp: tells each sink of a run what the search found, in order.
#include "report/search_report.h"

#include "base/output.h"

// Builds the pane's texts for a run's counts and passed-over records, and passes each event of a
// run on to its sinks. The text functions are pure: they read the records given and return a
// string, leaving it to the caller to show it. The tell functions walk the sink list from first to
// last and call the callback for the event with the sink's own `self`; a null callback is skipped,
// so a sink fills in just the events it wants. Nothing is kept between calls, so the order of
// events is the caller's to keep.
std::string pattern_counts_text(const std::vector<PatternCount>& counts) {
    std::string text = "\r\nPattern counts:\r\n  levels   files  pattern\r\n";
    for (const PatternCount& count : counts) {
        // Both numbers take at least 8 places, which lines them up under "  levels" and "   files"
        // of the heading, 8 characters each.
        text += format_text("%8lld%8lld  %s\r\n", static_cast<long long>(count.levels),
                            static_cast<long long>(count.files), count.name.c_str());
    }
    return text;
}

std::string passed_over_heading(const std::vector<PassedOver>& passedOver) {
    int64_t levels = 0;
    for (const PassedOver& passed : passedOver) {
        // Level number 0 marks a record for a file that could not be opened; any other number
        // marks a level.
        levels += passed.levelNumber != 0 ? 1 : 0;
    }
    // What is not a level is a file: records with the level numbers 4, 0 and 7 give "2 levels, 1
    // file".
    const int64_t files = static_cast<int64_t>(passedOver.size()) - levels;
    return format_text("Passed over (--keep-going): %lld level%s, %lld file%s",
                       static_cast<long long>(levels), levels == 1 ? "" : "s",
                       static_cast<long long>(files), files == 1 ? "" : "s");
}

std::string passed_over_text(const PassedOver& passed) {
    if (passed.levelNumber == 0) {
        return "\"" + passed.path + "\": the file cannot be opened";
    }
    // The level's line range and the line of the row error are separate fields: the range goes in
    // here, the error's own line into the reason at the end.
    return format_text("level %lld (lines %lld to %lld) of \"%s\": ",
                       static_cast<long long>(passed.levelNumber),
                       static_cast<long long>(passed.firstLine),
                       static_cast<long long>(passed.lastLine), passed.path.c_str()) +
           row_error_reason(passed.error, passed.line);
}

void tell_run_begins(const ReportSinks& sinks, const RunHeading& heading) {
    // The sinks are called directly, one after another, so the caller goes on only when the last
    // one has returned.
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
