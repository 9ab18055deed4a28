// pane_sink.cpp: writes a search's reports to the output pane.
#include "report/pane_sink.h"

#include <string>

#include "base/output.h"
#include "report/render.h"
#include "report/report_text.h"

namespace {

// Writes a search's reports to the output pane as they arrive, keeping nothing between calls.
// pane_sink hands out a ReportSink whose `self` is the Frontend, and each callback casts it back
// through frontend_of. level_reported picks the sentences that fit the report and then prints the
// level below them, while row_error also raises a message box. Lines after a match and passed-over
// notes go through the same show_text.
Frontend* frontend_of(void* self) { return static_cast<Frontend*>(self); }

// A level of a library search: the patterns found in it, where the level is, each pattern's
// placement, then the level as read.
std::string library_report_text(const LevelReport& report) {
    // `hits` must not be null here; level_reported checks that before calling.
    std::string text = "\r\nPatterns found:";
    for (std::size_t i = 0; i < report.hits->size(); i++) {
        text += std::string(i == 0 ? " " : ", ") + (*report.hits)[i].name;
    }
    // Put together piece by piece: a library search may report every level of a large tree.
    text += "\r\nWe have a matched level from line number " + std::to_string(report.firstLine) +
            " to " + std::to_string(report.lastLine) + " in the file\r\n\"" + report.path +
            "\"\r\n(Level " + std::to_string(report.levelNumber) + " in the file.)\r\n";
    // One string serves every hit, because each percentage is copied into `text` before the next
    // one is made.
    std::string spare;
    for (const PatternHit& hit : *report.hits) {
        text += hit.name;
        text += ": matchedCount = " + std::to_string(hit.match.matchedCount) + ", Matched ";
        text += percentage_text(hit.percentage, spare);
        text += "%, ";
        text += hit.orientationName;
        if (hit.normalized) {
            text += ", in the level reduced to its player's area";
        }
        if (hit.fromMoves) {
            text += hit.solves ? "; the moves solve the level" : "; the moves do not solve it";
        }
        if (hit.placementsPassing > 0) {
            // Rows and columns are stored from 0 and shown from 1: levelRow 2 with 3 rows reads as
            // rows 3 to 5.
            text += format_text(
                "; the best of %lld placements that pass, at rows %d to %d and "
                "columns %d to %d",
                static_cast<long long>(hit.placementsPassing), hit.match.levelRow + 1,
                hit.match.levelRow + hit.match.rows, hit.match.levelCol + 1,
                hit.match.levelCol + hit.match.cols);
        }
        text += "\r\n";
    }
    return text;
}

void level_reported(void* self, const LevelReport& report) {
    Frontend* frontend = frontend_of(self);
    if (report.hits != nullptr) {
        append_output(frontend, library_report_text(report).c_str());
    } else if (report.invalidReason != nullptr) {
        append_output(frontend, invalid_level_text(toPane, report.invalidReason, report.firstLine,
                                                   report.lastLine, report.path)
                                    .c_str());
    } else if (report.selected) {
        append_output(frontend, selected_level_text(toPane, report.firstLine, report.lastLine,
                                                    report.path, report.levelNumber)
                                    .c_str());
    } else {
        std::string text =
            match_report_text(toPane, report.match.matchedCount, report.percentage,
                              report.firstLine, report.lastLine, report.path, report.levelNumber);
        // Neither the report head nor the placement sentence ends its line, so the pieces added
        // here bring their own line breaks in front.
        if (report.fromMoves) {
            text += solution_verdict_text(report.solves);
        }
        if (report.placementsPassing > 0) {
            const MatchResult& match = report.match;
            text += "\r\n" + best_placement_text(report.placementsPassing, report.orientationName,
                                                 match.levelRow, match.levelCol, match.rows,
                                                 match.cols);
        }
        append_output(frontend, text.c_str());
    }
    // Reached in all four cases, so even an invalid level is shown below its sentence. level_text
    // opens with a line end, which closes a sentence left open above it.
    print_level_text(frontend, report.level);
}

void show_text(void* self, const char* text) { append_output(frontend_of(self), text); }

void row_error(void* self, const RowErrorReport& error) {
    Frontend* frontend = frontend_of(self);
    append_output(frontend, row_error_text(error.error, error.line, error.path).c_str());
    show_message_box(
        frontend, "Error",
        row_error_box_text(error.error, error.line, error.path, error.rowText).c_str());
    // Just the tab error repeats the row in the pane; the row goes through %s, so a percent sign
    // in it is not taken as a format.
    if (error.error == rowHasTab) {
        output_printf(frontend, "line => %s\r\n", error.rowText);
    }
}

}  // namespace

ReportSink pane_sink(Frontend* frontend) {
    ReportSink sink;
    // The sink holds the bare pointer, so `frontend` must outlive it.
    sink.self = frontend;
    sink.levelReported = level_reported;
    sink.lineAfterMatch = show_text;
    sink.rowError = row_error;
    sink.passedOver = show_text;
    return sink;
}
