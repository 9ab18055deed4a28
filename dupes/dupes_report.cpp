// dupes_report.cpp: writes the groups of duplicates as text, as JSON Lines and as a results page.
#include "dupes/dupes_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/os.h"
#include "base/output.h"
#include "dupes/level_id.h"
#include "dupes/near_duplicates.h"
#include "dupes/stats_json.h"
#include "grid/orientation.h"
#include "report/report_text.h"
#include "report/results_tiles.h"
#include "report/stats_page.h"
#include "report/tiles.h"

// Turns the groups of duplicates into a text report, JSON Lines or an HTML page with tile
// pictures, and can export one level of each group. Each form is a DupesSink: a few functions and
// a `self` pointer to the writer or file they use. tell_dupes_report drives the sinks together:
// all beginnings, then group by group, then all endings, looking for a stop between groups. The
// wording of headings, members and notes is built by shared functions, so the text and page forms
// say the same. A sink holds no copy of its writer, which must outlive it.
const char* tier_name(int tier) {
    switch (tier) {
        case tierSameText:
            return "the same text";
        case tierSameExactId:
            return "the same Exact-Id";
        case tierSameUniqueId:
            return "the same Unique-Id";
        default:
            return "near duplicates";
    }
}

namespace {

// The words likeness_text uses for cells. Any character not listed counts as floor.
const char* cell_name(char c) {
    switch (c) {
        case '#':
            return "wall";
        case '.':
            return "goal";
        case '$':
            return "box";
        case '*':
            return "box on goal";
        case '@':
            return "man";
        case '+':
            return "man on goal";
        default:
            return "floor";
    }
}

void put(const TextWriter& out, const std::string& text) { out(text); }

}  // namespace

// `number` is the index from 0 and is shown from 1, as in all the reports, so index 6 reads "Group
// 7". The percentage is the run's own limit, not a measured likeness, and is given for near
// duplicates only.
std::string group_heading(const DuplicateGroup& group, std::size_t number, int similar) {
    std::string heading =
        format_text("Group %zu: tier %d, %s", number + 1, group.tier, tier_name(group.tier));
    if (group.tier == tierNear) {
        heading += format_text(" at %d%% or more", similar);
    }
    return heading + format_text(", %zu levels", group.members.size());
}

namespace {

// The member's place and identities, as the text report and the page caption show them,
// appended to `line` (put together piece by piece: a report can hold many thousand).
void append_member_line(std::string& line, const LevelCatalog& catalog, const GroupMember& member) {
    const CatalogLevel& level = catalog.levels[member.level];
    line += '"';
    line += catalog.files[level.file];
    line += "\" level ";
    line += std::to_string(level.levelNumber);
    line += ", lines ";
    line += std::to_string(level.firstLine);
    line += '-';
    line += std::to_string(level.lastLine);
    const LevelIds ids = catalog_ids(catalog, member.level);
    line += ", Exact-Id ";
    append_level_id(line, ids.exact);
    line += ", Unique-Id ";
    append_level_id(line, ids.unique);
    line += ", title \"";
    // Titles and authors are stretches of one shared text, so they are appended by offset and
    // length without a string of their own in between.
    line.append(catalog.texts, level.titleOffset, level.titleLength);
    line += "\", author \"";
    line.append(catalog.texts, level.authorOffset, level.authorLength);
    line += '"';
    // A negative value means that the member stands for no other group. Otherwise it is an index
    // from 0, shown from 1 to match the group headings.
    if (member.standsFor >= 0) {
        line += ", first of group ";
        line += std::to_string(member.standsFor + 1);
    }
}

}  // namespace

// For callers that need a string of their own, such as the captions. A loop over many members can
// append to one reused line instead.
std::string member_line(const LevelCatalog& catalog, const GroupMember& member) {
    std::string line;
    append_member_line(line, catalog, member);
    return line;
}

// How a near duplicate differs from the member it was found alike to.
std::string likeness_text(const GroupMember& member) {
    // Only for a member with a partner: partner -1 would be shown as member 0. The orientation is
    // shown in the reported numbering, not as the index used inside the program.
    std::string text = format_text("%.2f%% alike to member %d in orientation %d", member.percentage,
                                   member.partner + 1, reported_orientation(member.orientation));
    if (!member.sameSize) {
        text += ", of another size";
    }
    if (member.differences.empty()) {
        return text + ", no cell differs";
    }
    text +=
        format_text(", %zu cells differ (row,column here: this/that):", member.differences.size());
    // Places are shown from 1, first this member's cell and then the partner's: row 2, column 4
    // with '$' here and ' ' there gives " (3,5) box/floor".
    for (const CellDifference& cell : member.differences) {
        text += format_text(" (%d,%d) %s/%s", cell.row + 1, cell.col + 1, cell_name(cell.here),
                            cell_name(cell.there));
    }
    return text;
}

namespace {

// The lines that list what a walk that kept going passed over.
std::string passed_over_list(const WalkOutcome& walk) {
    std::string text = passed_over_heading(walk.passedOver) + "\n";
    for (const PassedOver& passed : walk.passedOver) {
        text += passed_over_text(passed) + "\n";
    }
    return text;
}

}  // namespace

// The lines that say what the report does not cover, each ended by LF: the stop, the row that
// ended the walk, what a walk that kept going passed over, the near duplicates left out.
std::string end_notes(const DupesResults& results) {
    std::string text;
    // Both signs of a stop count. `stopped` is set when a report ends, but this text is also
    // written at the start of a page and in the browsable index, where only the live flag may tell
    // of it.
    const bool stopped = results.stopped || (results.stop != nullptr && *results.stop != 0);
    if (stopped) {
        text += "The run was stopped: the report covers the levels read and grouped before.\n";
    }
    // One reason at most is given for an incomplete walk. The list of what was passed over goes
    // first, and the early end is told only when there is no such list and no stop, which has a
    // line of its own already.
    if (!results.walk->passedOver.empty()) {
        text += passed_over_list(*results.walk);
    } else if (!results.walk->complete && !stopped) {
        text += "The walk ended early. " + results.walk->message + "\n";
    }
    if (results.tooManyPairs) {
        text += format_text("Near duplicates left out: more than %llu pairs are alike at %d%%.\n",
                            static_cast<unsigned long long>(maxNearPairs), results.similar);
    }
    return text;
}

// Creates the page, lets `write` fill it, and passes one error text to `message` if either fails.
// `created` must not be null. It is set before the first return, so after a false result the
// caller can tell a file that was never made from one that is incomplete.
bool write_tile_page(const std::string& path, const std::string& tileFolder, bool noFollow,
                     const std::function<void(const TextWriter& out)>& write,
                     const std::function<void(const std::string&)>& message, bool* created) {
    bool plainFile = false;
    std::FILE* page = create_text_file(path, &plainFile, noFollow);
    *created = page != nullptr;
    if (page == nullptr) {
        message(format_text("Error: cannot create results file \"%s\"", path.c_str()));
        return false;
    }
    // The tile pictures are placed only beside a page that create_text_file reports as a plain
    // file.
    if (plainFile) {
        place_tiles_beside(path, tileFolder);
    }
    // The writer holds the open stream, so `write` must not keep it for use after it returns.
    // Failed writes stay in the stream's error flag until the check below.
    write([page](const std::string& text) { std::fwrite(text.data(), 1, text.size(), page); });
    const bool written = std::ferror(page) == 0;
    // Closing comes first in the test so that the file is closed in every case; a failure to flush
    // the last of the buffer shows up here.
    if (std::fclose(page) != 0 || !written) {
        message(format_text("Error: cannot write results file \"%s\"", path.c_str()));
        return false;
    }
    return true;
}

// One line that names every tier, even one without a result, so a reader can tell "no near
// duplicates found" from "not sought" and from "left out, too many pairs".
std::string counts_line(const DupesResults& results) {
    const TierCounts counts = count_tiers(*results.groups);
    std::string line = format_text("levels read: %lld, invalid left out: %lld",
                                   static_cast<long long>(results.catalog->levelsRead),
                                   static_cast<long long>(results.catalog->invalidLevels));
    for (int tier = 1; tier <= tierCount; tier++) {
        if (tier == tierNear && results.similar == 0) {
            line += "; tier 4: not sought";
            continue;
        }
        if (tier == tierNear && results.tooManyPairs) {
            line += "; tier 4: left out, too many pairs";
            continue;
        }
        line += format_text("; tier %d: groups %lld, duplicates %lld", tier,
                            static_cast<long long>(counts.groups[tier]),
                            static_cast<long long>(counts.duplicates[tier]));
    }
    return line;
}

namespace {

// Gives `self` back its type. It may be used only by functions of sinks whose `self` was set to a
// TextWriter; the export sink holds an ExportFile instead.
const TextWriter& writer_of(void* self) { return *static_cast<const TextWriter*>(self); }

void text_group(void* self, const DupesResults& results, std::size_t g) {
    const TextWriter& out = writer_of(self);
    const LevelCatalog& catalog = *results.catalog;
    const DuplicateGroup& group = results.groups->groups[g];
    put(out, group_heading(group, g, results.similar) + "\n");
    // One string serves all members of the group, so its memory is reused instead of claimed anew
    // for each line.
    std::string line;
    for (const GroupMember& member : group.members) {
        line = "  ";
        append_member_line(line, catalog, member);
        // Members with no partner, as in groups found by text or id, end after their identities.
        if (member.partner >= 0) {
            line += "; " + likeness_text(member);
        }
        line += '\n';
        put(out, line);
    }
    put(out, "\n");
}

// Called after a stop too, so the notes and counts close the report in either case.
void text_ends(void* self, const DupesResults& results) {
    const TextWriter& out = writer_of(self);
    put(out, end_notes(results));
    put(out, counts_line(results) + "\n");
    if (results.stats != nullptr) {
        // The search's table, with this report's line ends.
        std::string table = stats_text(*results.stats);
        // remove moves the kept characters to the front and erase cuts off the rest, which leaves
        // lines that end in LF alone.
        table.erase(std::remove(table.begin(), table.end(), '\r'), table.end());
        put(out, table);
    }
}

}  // namespace

namespace {

void export_group(void* self, const DupesResults& results, std::size_t g) {
    ExportFile& file = *static_cast<ExportFile*>(self);
    const LevelCatalog& catalog = *results.catalog;
    // One level stands for the whole group, its first member, so the group must not be empty.
    const std::size_t index = results.groups->groups[g].members.front().level;
    const CatalogLevel& level = catalog.levels[index];
    // A line each, with no control character that could end it early.
    const auto line = [](const char* key, std::string text) {
        for (char& c : text) {
            // The cast matters: where char is signed, bytes of 0x80 and above, as in UTF-8 text,
            // would be negative and turn into '?' too. Tabs and line ends fall below 0x20 and are
            // replaced.
            c = static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
        // An empty title or author gives no line at all instead of a key with nothing after it.
        return text.empty() ? std::string() : key + text + "\n";
    };
    const std::string after = line("Title: ", catalog_title(catalog, index)) +
                              line("Author: ", catalog_author(catalog, index));
    // The LevelPtr owns the grid and releases it when the function ends; export_level is lent the
    // bare pointer.
    const LevelPtr grid(catalog_grid(catalog, index));
    export_level(file, grid.get(), after, catalog.files[level.file].c_str(), level.levelNumber);
}

}  // namespace

// Only groupReported is set, since the export has nothing to say before or after the groups.
// `file` is held by address and must stay alive while the sink is in use.
DupesSink export_report_sink(ExportFile& file) {
    DupesSink sink;
    sink.self = &file;
    sink.groupReported = export_group;
    return sink;
}

DupesSink text_report_sink(const TextWriter& write) {
    DupesSink sink;
    // The sink keeps the address of `write`, so a temporary TextWriter would be gone before the
    // first call. The const is cast away only to fit the untyped pointer, and writer_of puts it
    // back.
    sink.self = const_cast<TextWriter*>(&write);
    sink.groupReported = text_group;
    sink.reportEnds = text_ends;
    return sink;
}

namespace {

void put_json(const TextWriter& out, const nlohmann::json& object) {
    // The indent of -1 keeps the object on one line, as JSON Lines needs. With the `replace`
    // handler, bytes that are not valid UTF-8 become a replacement character; by default dump
    // would throw on them, and level files can hold such titles.
    put(out, object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void json_group(void* self, const DupesResults& results, std::size_t g) {
    using nlohmann::json;
    const LevelCatalog& catalog = *results.catalog;
    const DuplicateGroup& group = results.groups->groups[g];
    const TextWriter& out = writer_of(self);
    // The object is written member by member, as dumping it whole would, so that a group of a
    // million members never stands in memory as one JSON value: keys in alphabetical order.
    put(out, format_text("{\"group\":%zu,\"members\":[", g + 1));
    // Tells whether a comma must go before the member, which keeps the array valid without knowing
    // the last member beforehand.
    bool firstMember = true;
    for (const GroupMember& member : group.members) {
        const CatalogLevel& level = catalog.levels[member.level];
        const LevelIds ids = catalog_ids(catalog, member.level);
        // A plain nlohmann::json object sorts its keys, so the order in this list has no effect on
        // the output.
        json entry = {
            {"file", catalog.files[level.file]},
            {"level", level.levelNumber},
            {"firstLine", level.firstLine},
            {"lastLine", level.lastLine},
            {"title", catalog_title(catalog, member.level)},
            {"author", catalog_author(catalog, member.level)},
            {"exactId", format_level_id(ids.exact)},
            {"uniqueId", format_level_id(ids.unique)},
        };
        // Keys that don't apply are left out instead of written as null, here and for the
        // partner's data below.
        if (member.standsFor >= 0) {
            entry["firstOfGroup"] = member.standsFor + 1;
        }
        if (member.partner >= 0) {
            entry["alikeTo"] = member.partner + 1;
            // Rounded to two places to agree with the text report: 93.4567 becomes 9345.67, then
            // 9346, then 93.46.
            entry["percentage"] = std::round(member.percentage * 100.0) / 100.0;
            entry["orientation"] = reported_orientation(member.orientation);
            entry["sameSize"] = member.sameSize;
            // Made an array from the start, so a member without differences gets [] and not null.
            json cells = json::array();
            for (const CellDifference& cell : member.differences) {
                // Each cell character is wrapped in a string because a bare char would be written
                // as a number.
                cells.push_back({{"row", cell.row + 1},
                                 {"column", cell.col + 1},
                                 {"here", std::string(1, cell.here)},
                                 {"there", std::string(1, cell.there)}});
            }
            entry["differences"] = cells;
        }
        put(out,
            (firstMember ? "" : ",") + entry.dump(-1, ' ', false, json::error_handler_t::replace));
        firstMember = false;
    }
    put(out, "]");
    // This is the limit the run was given; the "percentage" within a member is what was measured.
    // It stands between "members" and "tier" to keep the keys in order.
    if (group.tier == tierNear) {
        put(out, format_text(",\"percentage\":%d", results.similar));
    }
    put(out, format_text(",\"tier\":%d}\n", group.tier));
}

void json_ends(void* self, const DupesResults& results) {
    using nlohmann::json;
    // The statistics go before the summary, one object to a line, so the summary is the last line
    // of the output. ordered_json keeps the keys as they were put in.
    if (results.stats != nullptr) {
        for (const nlohmann::ordered_json& object : stats_json_objects(*results.stats)) {
            put(writer_of(self),
                object.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
        }
    }
    const LevelCatalog& catalog = *results.catalog;
    const TierCounts counts = count_tiers(*results.groups);
    json tiers = json::array();
    for (int tier = 1; tier <= tierCount; tier++) {
        // A tier that was not sought or was given up is missing from the list, so its absence is
        // not mistaken for a count of 0.
        if (tier == tierNear && (results.similar == 0 || results.tooManyPairs)) {
            continue;
        }
        tiers.push_back({{"tier", tier},
                         {"groups", counts.groups[tier]},
                         {"duplicates", counts.duplicates[tier]}});
    }
    json summary = {{"levelsRead", catalog.levelsRead},
                    {"invalidLevels", catalog.invalidLevels},
                    {"complete", results.walk->complete},
                    {"tiers", tiers}};
    if (!results.walk->passedOver.empty()) {
        json passed = json::array();
        for (const PassedOver& each : results.walk->passedOver) {
            json object = {{"file", each.path}};
            // Level number 0 marks a whole file that could not be opened, for which there are no
            // lines to name. Any other entry is a level with a row error and gets its place and
            // the error's name.
            if (each.levelNumber != 0) {
                object["level"] = each.levelNumber;
                object["firstLine"] = each.firstLine;
                object["lastLine"] = each.lastLine;
                object["line"] = each.line;
                object["error"] = row_error_name(each.error);
            } else {
                object["error"] = "cannotOpen";
            }
            passed.push_back(object);
        }
        summary["passedOver"] = passed;
    } else if (!results.walk->complete && !results.stopped) {
        // Written only when nothing was passed over and the run was not stopped, so that one cause
        // is given, as in end_notes.
        summary["endedEarly"] = results.walk->message;
    }
    // `stopped` alone is enough here, because tell_dupes_report sets it from the live flag just
    // before the endings are called.
    if (results.stopped) {
        summary["stopped"] = true;
    }
    if (results.tooManyPairs) {
        summary["nearDuplicates"] = "tooManyPairs";
    }
    put_json(writer_of(self), {{"summary", summary}});
}

}  // namespace

DupesSink json_report_sink(const TextWriter& write) {
    DupesSink sink;
    // As with the text sink, the writer is held by address and has to outlive the sink.
    sink.self = const_cast<TextWriter*>(&write);
    sink.groupReported = json_group;
    sink.reportEnds = json_ends;
    return sink;
}

namespace {}  // namespace

// The class is the tile's place in tileTable: the third entry gives "t2". The page head builds its
// style rules through this function too, so rules and cells agree however the table is ordered.
std::string tile_class(char c) {
    for (std::size_t i = 0; i < sizeof tileTable / sizeof tileTable[0]; i++) {
        if (tileTable[i].cell == c) {
            return "t" + std::to_string(i);
        }
    }
    // A character without a tile is drawn as a space. The table must have an entry for ' ', or
    // this call would never return.
    return tile_class(' ');
}

// `title` and `style` go in as they are, so the caller must pass text already fit for HTML and for
// a style sheet. The body is left open, to be closed by whoever ends the page.
std::string tile_page_head(const std::string& title, const std::string& style) {
    std::string head = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
                       "</title>\n"
                       "<style>\n"
                       "body{font-family:sans-serif;font-size:13px}\n" +
                       style +
                       "figure{margin:0;max-width:420px}\n"
                       "figcaption{word-break:break-all}\n"
                       ".board{line-height:0;margin-bottom:4px}\n"
                       ".board i{display:inline-block;width:16px;height:16px;background-size:16px "
                       "16px}\n"
                       ".board i.d{outline:3px solid #e00;outline-offset:-3px}\n";
    for (const Tile& tile : tileTable) {
        head += "." + tile_class(tile.cell) + "{background-image:url(" + tile.file + ")}\n";
    }
    return head + "</style></head><body>\n<h1>" + title + "</h1>\n";
}

namespace {

// Writes the grid of catalog level `index` as tiles, marking the cells listed in `marked`.
void write_board(const TextWriter& out, const LevelCatalog& catalog, uint32_t index,
                 const std::vector<std::pair<int32_t, int32_t>>& marked) {
    const CatalogGrid& level = catalog_grid_of(catalog, index);
    // The cells lie row by row, so row 2, column 3 of a board 10 columns wide is entry 23.
    const char* cells = catalog_cells(catalog, index);
    put(out, "<div class=\"board\">");
    for (int32_t r = 0; r < level.rows; r++) {
        for (int32_t c = 0; c < level.cols; c++) {
            bool mark = false;
            // The whole list is searched for each cell, so the cost is cells times marks. A marked
            // place beyond the board matches no cell and needs no range check.
            for (const auto& cell : marked) {
                mark = mark || (cell.first == r && cell.second == c);
            }
            put(out, "<i class=\"" + tile_class(cells[r * level.cols + c]) + (mark ? " d" : "") +
                         "\"></i>");
        }
        put(out, "<br>");
    }
    put(out, "</div>\n");
}

}  // namespace

namespace {

// The counts and notes stand at the top, so they are written before any group and tell what is
// known at that moment.
void page_begins(void* self, const DupesResults& results) {
    const TextWriter& out = writer_of(self);
    put(out,
        tile_page_head("Duplicate levels",
                       ".group{display:flex;flex-wrap:wrap;gap:16px;align-items:flex-start}\n"));
    put(out, "<p>" + html_escape(counts_line(results).c_str()) + "</p>\n");
    // The notes are made only when one of these reasons holds. A walk that ended early for none of
    // them gets the short paragraph below instead.
    if (!results.walk->passedOver.empty() || results.stopped ||
        (results.stop != nullptr && *results.stop != 0) || results.tooManyPairs) {
        put(out, "<pre>" + html_escape(end_notes(results).c_str()) + "</pre>\n");
    } else if (!results.walk->complete) {
        put(out,
            "<p>The walk ended early. " + html_escape(results.walk->message.c_str()) + "</p>\n");
    }
}

void page_group(void* self, const DupesResults& results, std::size_t g) {
    const TextWriter& out = writer_of(self);
    const LevelCatalog& catalog = *results.catalog;
    const DuplicateGroup& group = results.groups->groups[g];
    put(out, format_text("<h2 id=\"group%zu\">", g + 1) +
                 html_escape(group_heading(group, g, results.similar).c_str()) +
                 "</h2>\n<div class=\"group\">\n");
    // The cells to mark on each member: where it differs from its partner, and where its
    // partners differ from it.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> marked(group.members.size());
    // A first pass over all members, since a later one can mark cells on an earlier one's picture.
    for (std::size_t m = 0; m < group.members.size(); m++) {
        const GroupMember& member = group.members[m];
        for (const CellDifference& cell : member.differences) {
            marked[m].emplace_back(cell.row, cell.col);
            // The partner is used as an index without a test, so a member that lists differences
            // must have a partner within the group.
            marked[static_cast<std::size_t>(member.partner)].emplace_back(cell.partnerRow,
                                                                          cell.partnerCol);
        }
    }
    for (std::size_t m = 0; m < group.members.size(); m++) {
        const GroupMember& member = group.members[m];
        put(out, "<figure>");
        write_board(out, catalog, member.level, marked[m]);
        std::string caption = format_text("%zu. ", m + 1) + member_line(catalog, member);
        if (member.partner >= 0) {
            caption += "; " + likeness_text(member);
        }
        put(out, "<figcaption>" + html_escape(caption.c_str()) + "</figcaption></figure>\n");
    }
    put(out, "</div>\n");
}

// Closes the body that tile_page_head left open, so it has to be the last output of the page.
void page_ends(void* self, const DupesResults& results) {
    if (results.stats != nullptr) {
        put(writer_of(self), stats_page_html(*results.stats));
    }
    put(writer_of(self), "</body></html>\n");
}

}  // namespace

// The only one of these sinks with a beginning, as the HTML head must stand before the first
// group.
DupesSink page_report_sink(const TextWriter& write) {
    DupesSink sink;
    sink.self = const_cast<TextWriter*>(&write);
    sink.reportBegins = page_begins;
    sink.groupReported = page_group;
    sink.reportEnds = page_ends;
    return sink;
}

// Every sink is given the same groups in the same order, so several reports can be made in one run
// over the list. Functions that a sink leaves null are passed over. Returns whether a stop was
// asked for by the time the groups were done.
bool tell_dupes_report(const std::vector<DupesSink>& sinks, const DupesResults& results) {
    const auto stop_asked = [&results] { return results.stop != nullptr && *results.stop != 0; };
    for (const DupesSink& sink : sinks) {
        if (sink.reportBegins != nullptr) {
            sink.reportBegins(sink.self, results);
        }
    }
    // The stop is tested before a group, not between sinks, so each group reaches all of the sinks
    // or none and the reports cover the same ground.
    for (std::size_t g = 0; g < results.groups->groups.size() && !stop_asked(); g++) {
        for (const DupesSink& sink : sinks) {
            if (sink.groupReported != nullptr) {
                sink.groupReported(sink.self, results, g);
            }
        }
    }
    // The stop flag can change at any moment, so it is read once into a copy and every ending sees
    // the same answer. The endings run after a stop as well, which gives even a cut report its
    // counts and closing lines.
    DupesResults ended = results;
    ended.stopped = stop_asked();
    for (const DupesSink& sink : sinks) {
        if (sink.reportEnds != nullptr) {
            sink.reportEnds(sink.self, ended);
        }
    }
    return ended.stopped;
}

namespace {

// The stream is borrowed, never closed here. The writer returns nothing, so whoever owns the
// stream has to check it for errors.
TextWriter file_writer(FILE* out) {
    return [out](const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); };
}

}  // namespace

void write_text_report(FILE* out, const DupesResults& results) {
    // A named variable and not a temporary, because the sink keeps its address until
    // tell_dupes_report returns.
    const TextWriter write = file_writer(out);
    tell_dupes_report({text_report_sink(write)}, results);
}

void write_json_report(FILE* out, const DupesResults& results) {
    const TextWriter write = file_writer(out);
    tell_dupes_report({json_report_sink(write)}, results);
}

void write_results_page(FILE* out, const DupesResults& results) {
    // The pictures are named by the files in tileTable, and this function places none of them;
    // write_tile_page has a step for that.
    const TextWriter write = file_writer(out);
    tell_dupes_report({page_report_sink(write)}, results);
}

// Puts the three properties into one number from 0 to 7: 4 for swapped sides, 2 for reversed rows,
// 1 for reversed columns. An orientation that swaps sides and reverses columns is 5. The reported
// number thus does not depend on the order of the `orientations` table, into which `orientation`
// must be a valid index.
int reported_orientation(int orientation) {
    const Orientation& o = orientations[orientation];
    return (o.swapsSides ? 4 : 0) | (o.reversesRows ? 2 : 0) | (o.reversesCols ? 1 : 0);
}
