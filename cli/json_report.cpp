// json_report.cpp: writes the run's JSON Lines report from what the search tells its observer;
// the README's "JSON Lines report" names every field.
#include "cli/json_report.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "base/options.h"
#include "cli/console.h"
#include "match/placement.h"
#include "search/run_state.h"
#include "search/search_run.h"

namespace {

// Objects keep their fields in the order written.
using Json = nlohmann::ordered_json;

// Invalid levels reported in this run.
int64_t invalidReported = 0;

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

void run_begins() {
    console_run_begins();
    invalidReported = 0;
    const CompiledPattern& pattern = runState.pattern;
    Json object;
    object["type"] = "search";
    object["folder"] = runState.searchPath;
    object["pattern"] = grid_rows(pattern.currentPattern.get());
    object["moves"] = pattern.patternFromLurd ? Json(pattern.lurdString) : Json(nullptr);
    object["movesOneCase"] = pattern.patternFromLurd && pattern.invalidLURD;
    object["countedCells"] = pattern.countedCells;
    Json options = Json::object();
    for (const OptionSpec& option : optionTable) {
        options[option.key] = searchOptions.*option.member;
    }
    object["options"] = options;
    object["mark"] = runState.markMatches;
    object["results"] = searchOptions.HTML ? Json(results_file_path()) : Json(nullptr);
    write_object(object);
}

void level_reported(const ReportedLevel& level) {
    const bool invalid = !level.invalidReason.empty();
    Json object;
    object["type"] = invalid ? "invalid" : "match";
    object["file"] = level.path;
    object["firstLine"] = level.firstLine;
    object["lastLine"] = level.lastLine;
    object["level"] = level.levelNumber;
    object["rows"] = level.rows;
    if (invalid) {
        invalidReported++;
        object["reason"] = level.invalidReason;
        write_object(object);
        return;
    }
    const MatchResult& match = level.match;
    object["lines"] = level.shownLines;
    object["matchedCount"] = match.matchedCount;
    object["percentage"] = as_printed(level.percentage);
    object["orientation"] = match.variant;
    object["orientationName"] = orientation_name(match.variant);
    object["window"] = {{"top", match.levelRow},
                        {"left", match.levelCol},
                        {"rows", match.rows},
                        {"cols", match.cols},
                        {"patternTop", match.patternRow},
                        {"patternLeft", match.patternCol}};
    if (runState.pattern.patternFromLurd) {
        object["solves"] = level.solves;
    }
    write_object(object);
}

void run_ends(const RunTotals& totals) {
    Json object;
    object["type"] = "end";
    object["files"] = totals.filesSearched;
    object["levels"] = totals.levelsSearched;
    object["invalid"] = invalidReported;
    object["matches"] = totals.matchesShown;
    object["stopped"] = totals.stopped;
    object["complete"] = totals.complete;
    write_object(object);
}

}  // namespace

void json_report_start() {
    console_use_json();
    runState.observer.runBegins = run_begins;
    runState.observer.levelReported = level_reported;
    runState.observer.runEnds = run_ends;
}
