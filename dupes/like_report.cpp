// like_report.cpp: writes what --like found: the text and JSON Lines reports and the results
// page.
#include "dupes/like_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/output.h"
#include "dupes/dupes_report.h"
#include "dupes/duplicate_groups.h"
#include "report/report_text.h"
#include "report/tiles.h"

namespace {

// The level's place and title, as the text report and the page caption give them.
std::string level_text(const LikeLevel& level) {
    // The title is appended as it was read, so a quote mark inside it appears unescaped between
    // the closing quotes.
    return format_text("\"%s\" level %lld, lines %lld-%lld, title \"", level.file.c_str(),
                       static_cast<long long>(level.levelNumber),
                       static_cast<long long>(level.firstLine),
                       static_cast<long long>(level.lastLine)) +
           level.title + "\"";
}

// Here rank is the 0-based place in the list and is printed from 1. The same line serves the text
// report and the caption of the found level on the page, so a change of wording shows in both.
std::string found_line(const LikeFound& found, std::size_t rank) {
    std::string line = format_text("%zu. ", rank + 1) + likeness_rank_text(found) + ": " +
                       level_text(found.level) +
                       format_text(", orientation %d", reported_orientation(found.orientation));
    // No listed difference does not mean a full match. A 6 by 7 form lying wholly inside a 7 by 7
    // one agrees in 42 of 49 cells, 85.71%, yet has nothing to list, because the seven cells
    // beyond the smaller form are only counted.
    if (found.differences.empty()) {
        return line + ", no cell differs";
    }
    return line + format_text(", %zu cells differ", found.differences.size());
}

// Gives the number found beside the limit, since a small tree can yield fewer than top levels.
std::string query_heading(const LikeResult& result, int top) {
    return "Nearest to " + level_text(result.query) +
           format_text(": %zu of at most %d", result.found.size(), top);
}

// The lines that say what the report does not cover, each ended by LF.
std::string end_notes(const LikeReport& report) {
    // Stays empty after a complete walk that passed nothing over and was not stopped; the page
    // relies on that to leave out its notes block.
    std::string text;
    if (report.stopped) {
        text += "The run was stopped: the report covers the levels read before.\n";
    }
    // Passed-over entries take the place of the walk's own message: that message is given only
    // when nothing was passed over and no stop explains the early end.
    if (!report.walk->passedOver.empty()) {
        text += passed_over_heading(report.walk->passedOver) + "\n";
        for (const PassedOver& passed : report.walk->passedOver) {
            text += passed_over_text(passed) + "\n";
        }
    } else if (!report.walk->complete && !report.stopped) {
        text += "The walk ended early. " + report.walk->message + "\n";
    }
    return text;
}

// The casts make each int64_t match %lld, whatever type the platform uses for int64_t.
std::string counts_line(const LikeReport& report) {
    const LikeCounts& counts = *report.counts;
    return format_text(
        "levels read: %lld, invalid left out: %lld; pairs passed over on counts: %lld, on rows "
        "and columns: %lld; identities computed: %lld; compared: %lld",
        static_cast<long long>(counts.levelsRead), static_cast<long long>(counts.invalidLevels),
        static_cast<long long>(counts.passedOnCounts), static_cast<long long>(counts.passedOnLines),
        static_cast<long long>(counts.identified), static_cast<long long>(counts.compared));
}

// An indent of -1 keeps the object on one line, as JSON Lines needs. File names and titles can
// hold bytes that are not UTF-8; the replace handler writes a replacement character for them,
// where the default handler would throw and lose the report.
std::string dump(const nlohmann::json& object) {
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Leaves out the rows: a reader of the JSON finds the level again by its file and line range.
nlohmann::json level_json(const LikeLevel& level) {
    return {{"file", level.file},
            {"level", level.levelNumber},
            {"firstLine", level.firstLine},
            {"lastLine", level.lastLine},
            {"title", level.title}};
}

// The rows as tiles, framing the cells where `marked[r][c]` is set.
std::string board_html(const std::vector<std::string>& rows,
                       const std::vector<std::vector<bool>>& marked) {
    std::string html = "<div class=\"board\">";
    for (std::size_t r = 0; r < rows.size(); r++) {
        for (std::size_t c = 0; c < rows[r].size(); c++) {
            // Reads marked[r][c] without a range check, so the marks must have the shape of rows,
            // as no_marks makes them. The class d is what frames a cell.
            html += "<i class=\"" + tile_class(rows[r][c]) + (marked[r][c] ? " d" : "") + "\"></i>";
        }
        html += "<br>";
    }
    return html + "</div>";
}

// Makes one flag a cell, row by row, so the result fits rows even if their lengths were to differ.
std::vector<std::vector<bool>> no_marks(const std::vector<std::string>& rows) {
    std::vector<std::vector<bool>> marks;
    for (const std::string& row : rows) {
        marks.emplace_back(row.size(), false);
    }
    return marks;
}

// Ignores a place outside the grid, which a difference can have where one level was open. With a
// found place at row -1 and a query place at row 0, only the query's picture gets a frame. The row
// is checked before it is used to look up that row's length.
void mark(std::vector<std::vector<bool>>& marks, int32_t row, int32_t col) {
    if (row >= 0 && col >= 0 && static_cast<std::size_t>(row) < marks.size() &&
        static_cast<std::size_t>(col) < marks[static_cast<std::size_t>(row)].size()) {
        marks[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = true;
    }
}

// Only the caption is escaped, since it carries file names and titles; the board is already markup
// and escaping it would show its tags as text.
std::string figure(const std::vector<std::string>& rows,
                   const std::vector<std::vector<bool>>& marks, const std::string& caption) {
    return "<figure>" + board_html(rows, marks) + "<figcaption>" + html_escape(caption.c_str()) +
           "</figcaption></figure>\n";
}

}  // namespace

// Tiers 1 to 3 are named rather than given as a share, since they agree in every cell. A near
// level with 48 of 49 cells agreeing gives 97.96%.
std::string likeness_rank_text(const LikeFound& found) {
    if (found.tier != tierNear) {
        return format_text("tier %d, %s", found.tier, tier_name(found.tier));
    }
    return format_text("%.2f%%", like_percentage(found));
}

std::string like_text_report(const LikeReport& report) {
    std::string text;
    for (const LikeResult& result : *report.results) {
        text += query_heading(result, report.top) + "\n";
        for (std::size_t rank = 0; rank < result.found.size(); rank++) {
            text += "  " + found_line(result.found[rank], rank) + "\n";
        }
        // Written even when nothing was found, so each query's block ends the same way.
        text += "\n";
    }
    return text + end_notes(report) + counts_line(report) + "\n";
}

std::string like_json_report(const LikeReport& report) {
    using nlohmann::json;
    std::string text;
    for (const LikeResult& result : *report.results) {
        // Made an array explicitly: a default json value is null, and a query with nothing found
        // must still give an empty list.
        json nearest = json::array();
        for (std::size_t rank = 0; rank < result.found.size(); rank++) {
            const LikeFound& found = result.found[rank];
            json entry = level_json(found.level);
            entry["rank"] = rank + 1;
            entry["tier"] = found.tier;
            // Rounds to two decimals to agree with the text report: 48 of 49 is 97.9591..., times
            // 100 rounds to 9796, and dividing gives 97.96.
            entry["percentage"] = std::round(like_percentage(found) * 100.0) / 100.0;
            entry["orientation"] = reported_orientation(found.orientation);
            json cells = json::array();
            for (const LikeDifference& cell : found.differences) {
                // Places are 0-based inside and 1-based in the report, so a cell just outside the
                // grid at -1 comes out as 0.
                cells.push_back({{"row", cell.row + 1},
                                 {"column", cell.col + 1},
                                 {"queryRow", cell.queryRow + 1},
                                 {"queryColumn", cell.queryCol + 1},
                                 {"here", std::string(1, cell.here)},
                                 {"there", std::string(1, cell.there)}});
            }
            entry["differences"] = cells;
            nearest.push_back(entry);
        }
        text += dump({{"query", level_json(result.query)}, {"nearest", nearest}});
    }
    const LikeCounts& counts = *report.counts;
    json summary = {{"levelsRead", counts.levelsRead},
                    {"invalidLevels", counts.invalidLevels},
                    {"compared", counts.compared},
                    {"identified", counts.identified},
                    {"passedOnCounts", counts.passedOnCounts},
                    {"passedOnLines", counts.passedOnLines},
                    {"top", report.top},
                    {"complete", report.walk->complete && !report.stopped}};
    // With complete false, the reason can be read from the keys: stopped for a stop, endedEarly
    // for a walk that ended by itself, and neither when files or levels were passed over.
    if (!report.walk->complete && report.walk->passedOver.empty() && !report.stopped) {
        summary["endedEarly"] = report.walk->message;
    }
    if (report.stopped) {
        summary["stopped"] = true;
    }
    return text + dump({{"summary", summary}});
}

std::string like_results_page(const LikeReport& report) {
    std::string page = tile_page_head(
        "Nearest levels",
        ".pair{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-start;margin-bottom:16px}\n");
    // Text that did not originate as markup goes through html_escape before it joins the page,
    // here and below.
    page += "<p>" + html_escape(counts_line(report).c_str()) + "</p>\n";
    const std::string notes = end_notes(report);
    if (!notes.empty()) {
        page += "<pre>" + html_escape(notes.c_str()) + "</pre>\n";
    }
    // Numbers the headings from 1, giving the ids query1, query2 and so on as link targets within
    // the page.
    std::size_t queryNumber = 0;
    for (const LikeResult& result : *report.results) {
        queryNumber++;
        page += format_text("<h2 id=\"query%zu\">", queryNumber) +
                html_escape(query_heading(result, report.top).c_str()) + "</h2>\n";
        // The query is still shown, alone and unmarked; the loop after this then has nothing to
        // do.
        if (result.found.empty()) {
            page += "<div class=\"pair\">" +
                    figure(result.query.rows, no_marks(result.query.rows), "No level found.") +
                    "</div>\n";
        }
        for (std::size_t rank = 0; rank < result.found.size(); rank++) {
            const LikeFound& found = result.found[rank];
            // Fresh marks for each pair, since the same query differs from each found level in
            // other cells; shared marks would pile up from one pair to the next.
            std::vector<std::vector<bool>> queryMarks = no_marks(result.query.rows);
            std::vector<std::vector<bool>> foundMarks = no_marks(found.level.rows);
            // One difference frames two cells, each at its own place, because the found level may
            // be turned or shifted against the query.
            for (const LikeDifference& cell : found.differences) {
                mark(queryMarks, cell.queryRow, cell.queryCol);
                mark(foundMarks, cell.row, cell.col);
            }
            page +=
                "<div class=\"pair\">" +
                figure(result.query.rows, queryMarks, "The query: " + level_text(result.query)) +
                figure(found.level.rows, foundMarks, found_line(found, rank)) + "</div>\n";
        }
    }
    return page + "</body></html>\n";
}
