// json_report.cpp: writes the run's JSON Lines report from what the search tells its sinks; the
// README's "JSON Lines report" names every field.
#include "cli/json_report.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "base/options.h"
#include "cli/console.h"
#include "dupes/stats_json.h"
#include "match/placement.h"

namespace {

// Objects keep their fields in the order written.
using Json = nlohmann::ordered_json;

// What the report holds during a run: the last reported level, until the lines shown after it
// are known (at the next level or the end of its file), and the invalid levels reported.
struct JsonReport {
    // One object a reported level; in a library search, one a pattern found in it.
    std::vector<Json> held;
    int64_t invalidReported = 0;
};

JsonReport jsonReport;

// One line of the report. Bytes that are not UTF-8 (a file name or title line in another
// encoding) are written as U+FFFD.
void write_object(const Json& object) {
    console_write_report(object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
}

Json grid_rows(const Level* grid) {
    Json rows = Json::array();
    for (int32_t r = 0; r < grid->rows; r++) {
        rows.push_back(std::string(grid->cells + static_cast<std::size_t>(r) * grid->cols,
                                   static_cast<std::size_t>(grid->cols)));
    }
    return rows;
}

// The percentage as the report prints it, with two decimals.
double as_printed(double percentage) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.2f", percentage);
    return std::strtod(text, nullptr);
}

void run_begins(void*, const RunHeading& heading) {
    console_run_begins();
    jsonReport = JsonReport{};
    Json object;
    object["type"] = "search";
    object["folder"] = *heading.folder;
    object["pattern"] = heading.pattern != nullptr ? grid_rows(heading.pattern) : Json(nullptr);
    if (heading.libraryNames != nullptr) {
        object["library"] = *heading.libraryNames;
    }
    if (heading.filter != nullptr) {
        object["where"] = *heading.filter;
    }
    object["moves"] = heading.moves != nullptr ? Json(*heading.moves) : Json(nullptr);
    object["movesOneCase"] = heading.movesOneCase;
    object["countedCells"] = heading.countedCells;
    Json options = Json::object();
    for (const OptionSpec& option : optionTable) {
        options[option.key] = heading.options->*option.member;
    }
    object["options"] = options;
    object["mark"] = heading.markMatches;
    object["results"] = heading.resultsPath != nullptr ? Json(*heading.resultsPath) : Json(nullptr);
    write_object(object);
}

// Writes the held level, when there is one.
void pass_on_held() {
    for (const Json& object : jsonReport.held) {
        write_object(object);
    }
    jsonReport.held.clear();
}

// The fields of a match: its placement, and for a move string the verdict.
void put_match(Json& object, const MatchResult& match, double percentage, bool fromMoves,
               bool solves) {
    object["lines"] = Json::array();
    object["matchedCount"] = match.matchedCount;
    object["percentage"] = as_printed(percentage);
    object["orientation"] = match.variant;
    object["orientationName"] = orientation_name(match.variant);
    object["window"] = {{"top", match.levelRow},
                        {"left", match.levelCol},
                        {"rows", match.rows},
                        {"cols", match.cols},
                        {"patternTop", match.patternRow},
                        {"patternLeft", match.patternCol}};
    if (fromMoves) {
        object["solves"] = solves;
    }
}

std::string without_line_end(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

void level_reported(void*, const LevelReport& level) {
    pass_on_held();
    if (level.hits != nullptr) {
        for (const PatternHit& hit : *level.hits) {
            Json object;
            object["type"] = "match";
            object["pattern"] = hit.name;
            object["file"] = level.path;
            object["firstLine"] = level.firstLine;
            object["lastLine"] = level.lastLine;
            object["level"] = level.levelNumber;
            object["rows"] = grid_rows(hit.level);
            put_match(object, hit.match, hit.percentage, hit.fromMoves, hit.solves);
            if (hit.placementsPassing > 0) {
                object["placementsPassing"] = hit.placementsPassing;
            }
            jsonReport.held.push_back(std::move(object));
        }
        return;
    }
    const bool invalid = level.invalidReason != nullptr;
    Json object;
    object["type"] = invalid ? "invalid" : "match";
    object["file"] = level.path;
    object["firstLine"] = level.firstLine;
    object["lastLine"] = level.lastLine;
    object["level"] = level.levelNumber;
    object["rows"] = grid_rows(level.level);
    if (invalid) {
        jsonReport.invalidReported++;
        object["reason"] = without_line_end(level.invalidReason);
    } else if (level.selected) {
        object["selected"] = true;
        object["lines"] = Json::array();
    } else {
        put_match(object, level.match, level.percentage, level.fromMoves, level.solves);
        if (level.placementsPassing > 0) {
            object["placementsPassing"] = level.placementsPassing;
        }
    }
    jsonReport.held.push_back(std::move(object));
}

void line_after_match(void*, const char* text) {
    for (Json& object : jsonReport.held) {
        if (object.contains("lines")) {
            object["lines"].push_back(without_line_end(text));
        }
    }
}

void file_ends(void*) { pass_on_held(); }

// A level or file passed over, or the row error that ended a run.
Json passed_over_object(const PassedOver& passed) {
    Json object;
    object["file"] = passed.path;
    if (passed.levelNumber != 0) {
        object["level"] = passed.levelNumber;
        object["firstLine"] = passed.firstLine;
        object["lastLine"] = passed.lastLine;
    }
    if (passed.line != 0) {
        object["line"] = passed.line;
        object["error"] = row_error_name(passed.error);
    } else {
        object["error"] = "cannotOpen";
    }
    return object;
}

void run_ends(void*, const RunTotals& totals) {
    pass_on_held();
    if (totals.stats != nullptr) {
        for (const Json& object : stats_json_objects(*totals.stats)) {
            write_object(object);
        }
    }
    if (totals.patternCounts != nullptr) {
        for (const PatternCount& count : *totals.patternCounts) {
            Json object;
            object["type"] = "count";
            object["pattern"] = count.name;
            object["levels"] = count.levels;
            object["files"] = count.files;
            write_object(object);
        }
    }
    Json object;
    object["type"] = "end";
    object["files"] = totals.filesSearched;
    object["levels"] = totals.levelsSearched;
    object["invalid"] = jsonReport.invalidReported;
    object["matches"] = totals.matchesShown;
    object["stopped"] = totals.stopped;
    object["complete"] = totals.complete;
    if (!totals.complete) {
        // Why the run did not search the whole tree.
        if (totals.stopped) {
            object["reason"] = "stopped";
        } else if (totals.rowError != nullptr) {
            object["reason"] = "rowError";
            object["rowError"] = passed_over_object(*totals.rowError);
        } else if (totals.passedOver != nullptr && !totals.passedOver->empty()) {
            object["reason"] = "passedOver";
        } else {
            object["reason"] = "firstMatch";
        }
        if (totals.passedOver != nullptr && !totals.passedOver->empty()) {
            Json passed = Json::array();
            for (const PassedOver& each : *totals.passedOver) {
                passed.push_back(passed_over_object(each));
            }
            object["passedOver"] = passed;
        }
    }
    write_object(object);
}

}  // namespace

ReportSink json_report_start() {
    console_use_json();
    ReportSink sink;
    sink.runBegins = run_begins;
    sink.levelReported = level_reported;
    sink.lineAfterMatch = line_after_match;
    sink.fileEnds = file_ends;
    sink.runEnds = run_ends;
    return sink;
}
