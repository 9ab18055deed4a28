// dupes_browse.cpp: writes the duplicate finder's browsable results: the groups page by page,
// then the index with the overview.
#include "dupes/dupes_browse.h"

#include <cstdio>
#include <vector>

#include "base/output.h"
#include "report/browse_pages.h"
#include "report/report_text.h"
#include "report/stats_page.h"

namespace {

// Writes the duplicate groups as numbered HTML pages and then an index that links to them. One
// PageWriter goes through the whole run: write_group asks make_room for space, which closes a full
// page and opens the next, and then sends its HTML through put. write_dupes_browse goes over the
// groups twice, the chains second, and notes the page on which each tier begins. The index comes
// last because its links need those page numbers. The first path that fails stays in the writer
// and decides the result.
std::string escaped(const std::string& text) { return html_escape(text.c_str()); }

// Where the pages are being written.
struct PageWriter {
    BrowsePages pages;
    // Null while no page is open: before the first group, after close_page, and when a page could
    // not be created.
    std::FILE* page = nullptr;
    // The number of the page begun last, 0 before the first. After the last group it is also the
    // number of pages, which the index counts up to.
    int64_t number = 0;
    // The pictures claimed on the open page so far, counted by make_room before they are written.
    std::size_t boards = 0;
    std::string failedPath;

    // Keeps the first path and drops later ones, so the caller hears of the earliest failure.
    void fail(const std::string& path) {
        if (failedPath.empty()) {
            failedPath = path;
        }
    }
    // With no page open the text is dropped, so write_group can run to its end after a page failed
    // to open. A failed write is not noticed here: the stream keeps its error flag, which
    // close_page reads.
    void put(const std::string& text) {
        if (page != nullptr) {
            std::fwrite(text.data(), 1, text.size(), page);
        }
    }
};

// The pages lie in a folder beside the index, so the link goes one folder up and then to the
// index's bare file name: "out/dupes.html" gives "../dupes.html". Both "/" and the platform's own
// separator end the folder part, and a path with neither is used whole.
std::string index_link(const PageWriter& writer) {
    const std::string& path = writer.pages.indexPath;
    const std::size_t separator = path.find_last_of(std::string("/") + path_separator());
    return "../" + link_escape(separator == std::string::npos ? path : path.substr(separator + 1));
}

// Whether a next page follows is known only when the page is closed, so `another` comes from the
// caller: true from make_room, which is about to open one, and false after the last group. With no
// page open there is nothing to do, as before the first group.
void close_page(PageWriter& writer, bool another) {
    if (writer.page == nullptr) {
        return;
    }
    std::string foot = "<nav><a href=\"" + index_link(writer) + "\">index</a>";
    if (writer.number > 1) {
        foot += "<a href=\"" + browse_page_name(writer.number - 1) + "\">previous page</a>";
    }
    if (another) {
        foot += "<a href=\"" + browse_page_name(writer.number + 1) + "\">next page</a>";
    }
    writer.put(foot + "</nav>\n" + browse_page_foot(""));
    // The error flag has to be read before fclose, after which the stream is gone. In the test
    // below fclose stands first so that it runs even when a write has failed already; it also
    // flushes what is still buffered, which can fail by itself.
    const bool written = std::ferror(writer.page) == 0;
    if (std::fclose(writer.page) != 0 || !written) {
        writer.fail(writer.pages.folder + browse_page_name(writer.number));
    }
    writer.page = nullptr;
}

// Makes room for a group of `boards` pictures: a new page when the open one has no room left.
void make_room(PageWriter& writer, std::size_t boards) {
    // With a failure on record no further page is begun. Later groups go to the page still open,
    // or nowhere if there is none.
    if (!writer.failedPath.empty()) {
        return;
    }
    // A group that fits is added to the open page. With 280 pictures there and a limit of 300, a
    // group of 20 still fits (300) but one of 25 (305) begins a new page. A group of 400 gets a
    // new page too, and the next group then finds no room beside it.
    if (writer.page != nullptr &&
        (writer.boards == 0 || writer.boards + boards <= dupesBoardsPerPage)) {
        writer.boards += boards;
        return;
    }
    // The old page must be closed before the number goes up, because close_page builds its links
    // and its failure path from writer.number.
    close_page(writer, true);
    writer.number++;
    writer.boards = boards;
    const std::string path = writer.pages.folder + browse_page_name(writer.number);
    writer.page = create_text_file(path, nullptr, writer.pages.noFollow);
    if (writer.page == nullptr) {
        writer.fail(path);
        return;
    }
    const std::string title = "Duplicate levels, page " + std::to_string(writer.number);
    // The head links back only; the link to the next page is left to the foot.
    writer.put(browse_page_head(title, "") + "<nav><a href=\"" + index_link(writer) +
               "\">index</a>" +
               (writer.number > 1
                    ? "<a href=\"" + browse_page_name(writer.number - 1) + "\">previous page</a>"
                    : std::string()) +
               "</nav>\n<h1>" + escaped(title) + "</h1>\n");
}

// The marks of a picture: the cells listed, of a rows x cols level, as not matched.
CellMarks marks_of(const Level* level, const std::vector<std::pair<int32_t, int32_t>>& cells) {
    // Every cell starts as cellOutside and the listed ones are then set, at row * cols + col: cell
    // (2,3) of a level 5 columns wide is entry 13. A cell beyond the level's sides is passed over,
    // since its index would fall into another row or past the end. A cell listed twice is simply
    // set twice.
    CellMarks marks;
    marks.rows = level->rows;
    marks.cols = level->cols;
    marks.marks.assign(static_cast<std::size_t>(level->rows) * level->cols, cellOutside);
    for (const auto& cell : cells) {
        if (cell.first >= 0 && cell.first < level->rows && cell.second >= 0 &&
            cell.second < level->cols) {
            marks.marks[static_cast<std::size_t>(cell.first) * level->cols + cell.second] =
                cellMismatched;
        }
    }
    return marks;
}

// Writes group `g`: its heading, then each member's picture and caption. A near-duplicate group
// held against its reference shows each member's cells that differ from the reference (and on the
// reference, every cell where some member differs); a chain, each member's against its partner.
void write_group(PageWriter& writer, const DupesResults& results, const DupesOverview& overview,
                 std::size_t g) {
    const DuplicateGroup& group = results.groups->groups[g];
    // This must come before any output of the group, as it may close the page and open another.
    // The whole group is claimed at once, which keeps it on one page.
    make_room(writer, group.members.size());
    const std::vector<ReferenceLikeness>& held = overview.likeness[g];
    // The list is empty for a chain and also for a group of another tier, so those use the
    // partners stored in the group itself.
    const bool againstReference = !held.empty();
    std::string heading = group_heading(group, g, results.similar);
    if (overview.chain[g]) {
        heading += ", a chain: each member is marked against the one it was found alike to";
    } else if (againstReference) {
        heading += ": each member is marked against member 1";
    }
    writer.put(format_text("<h2 id=\"g-%zu\">", g + 1) + escaped(heading) +
               "</h2>\n<div class=\"group\">\n");
    // The marks of the whole group are gathered before any picture is drawn, because a later
    // member can add marks to an earlier one.
    std::vector<std::vector<std::pair<int32_t, int32_t>>> marked(group.members.size());
    for (std::size_t m = 0; m < group.members.size(); m++) {
        const GroupMember& member = againstReference ? held[m].member : group.members[m];
        if (againstReference && !held[m].alike) {
            continue;
        }
        // A negative partner, which means none, turns into a huge unsigned number here and fails
        // the size test below, so it marks nothing.
        const std::size_t partner = againstReference ? 0 : static_cast<std::size_t>(member.partner);
        // One difference marks two pictures: (row, col) on this member and (partnerRow,
        // partnerCol) on its partner. The two places are kept apart because the levels may be
        // alike in different orientations.
        for (const CellDifference& cell : member.differences) {
            marked[m].emplace_back(cell.row, cell.col);
            if (partner < marked.size()) {
                marked[partner].emplace_back(cell.partnerRow, cell.partnerCol);
            }
        }
    }
    const LevelCatalog& catalog = *results.catalog;
    for (std::size_t m = 0; m < group.members.size(); m++) {
        // The grid belongs to this loop until free_level at its end, so one level of the group is
        // held at a time.
        Level* level = catalog_grid(catalog, group.members[m].level);
        const CellMarks marks = marks_of(level, marked[m]);
        std::string caption = format_text("%zu. ", m + 1) + member_line(catalog, group.members[m]);
        // Member 1 gets no likeness text: in a group held against its reference it is the
        // reference itself.
        if (m > 0 && group.tier == tierNear) {
            caption += "; " + likeness_text(againstReference ? held[m].member : group.members[m]);
        }
        // A null pointer stands for no marks at all, where a full CellMarks would call every cell
        // cellOutside.
        writer.put("<figure>" + browse_level_block(level, marked[m].empty() ? nullptr : &marks) +
                   "<figcaption>" + escaped(caption) + "</figcaption></figure>\n");
        free_level(level);
    }
    writer.put("</div>\n");
}

std::string number_cell(int64_t number) {
    return "<td class=\"n\">" + std::to_string(number) + "</td>";
}

// The table of the pairs of collections that share levels, the first `most` of them.
std::string overlap_table(const DupesOverview& overview, const DupesResults& results,
                          std::size_t most) {
    std::string text =
        "<table><tr><th class=\"n\">levels</th><th class=\"n\">tier 1</th><th class=\"n\">tier "
        "2</th><th class=\"n\">tier 3</th><th class=\"n\">tier 4</th><th>collection</th>"
        "<th>and collection</th></tr>\n";
    const std::vector<std::string>& files = results.catalog->files;
    // The overlaps arrive sorted by total, so stopping at `most` keeps the pairs that share the
    // most.
    for (std::size_t i = 0; i < overview.overlaps.size() && i < most; i++) {
        const CollectionOverlap& overlap = overview.overlaps[i];
        text += "<tr>" + number_cell(overlap.total);
        for (int tier = 1; tier <= tierCount; tier++) {
            text += number_cell(overlap.levels[tier]);
        }
        text += "<td>" + escaped(files[overlap.first]) + "</td><td>" +
                escaped(files[overlap.second]) + "</td></tr>\n";
    }
    return text + "</table>\n";
}

}  // namespace

bool write_dupes_browse(const DupesBrowsePlace& place, const DupesResults& results,
                        const DupesOverview& overview, std::string& failedPath) {
    PageWriter writer;
    // These fields must be set before open_browse_pages. The folder and the link prefix are read
    // from `pages` only after that call has succeeded.
    writer.pages.indexPath = place.indexPath;
    writer.pages.tileFolder = place.tileFolder;
    writer.pages.noFollow = place.noFollow;
    if (!open_browse_pages(writer.pages)) {
        failedPath = writer.pages.failedPath;
        return false;
    }
    const std::vector<DuplicateGroup>& groups = results.groups->groups;
    // Where each tier's first group is, and the chains' first: its page and group number.
    std::vector<std::pair<int64_t, std::size_t>> firstOfTier(tierCount + 1, {0, 0});
    // Page 0 stands for "none yet", as make_room numbers pages from 1. link_to later turns such an
    // entry into plain text without a link.
    std::pair<int64_t, std::size_t> firstChain = {0, 0};
    std::vector<std::pair<std::size_t, std::size_t>> pageGroups;
    const std::atomic<int>* stop = results.stop;
    // The first pass writes the groups that are no chains, the second the chains, so the chains
    // fill the end of the page set. Each group keeps its own number from the full list, so the
    // numbers on a page can have gaps.
    for (int chains = 0; chains < 2; chains++) {
        for (std::size_t g = 0; g < groups.size(); g++) {
            if (overview.chain[g] != (chains == 1)) {
                continue;
            }
            // The stop is looked at between groups, so a group once begun is written whole. The
            // break ends this pass; the second one ends at its first chain in the same way.
            if (stop != nullptr && *stop != 0) {
                break;
            }
            // writer.number may be read only after this call, since the group can have moved to a
            // new page.
            write_group(writer, results, overview, g);
            if (chains == 1 && firstChain.first == 0) {
                firstChain = {writer.number, g};
            } else if (chains == 0 && firstOfTier[groups[g].tier].first == 0) {
                firstOfTier[groups[g].tier] = {writer.number, g};
            }
        }
    }
    // The last page must be closed before the index is written, so that its foot is in place and a
    // late write error is on record.
    close_page(writer, false);
    remove_pages_after(writer.pages.folder, writer.number);

    const std::string& assets = writer.pages.folderLink;
    std::string text = browse_page_head("Duplicate levels", assets) + "<h1>Duplicate levels</h1>\n";
    text += "<p>" + escaped(counts_line(results)) + "</p>\n";
    const std::string notes = end_notes(results);
    if (!notes.empty()) {
        text += "<pre>" + escaped(notes) + "</pre>\n";
    }
    text +=
        "<h2>Contents</h2>\n<table><tr><th>tier</th><th>the levels have</th><th "
        "class=\"n\">groups</th><th class=\"n\">duplicates</th></tr>\n";
    // The anchor has to match the id that write_group gives the heading: group index 41 on page 3
    // links to that page with "#g-42".
    const auto link_to = [&assets](const std::pair<int64_t, std::size_t>& at,
                                   const std::string& text) {
        return at.first == 0 ? escaped(text)
                             : "<a href=\"" + assets + browse_page_name(at.first) + "#g-" +
                                   std::to_string(at.second + 1) + "\">" + escaped(text) + "</a>";
    };
    for (int tier = 1; tier <= tierCount; tier++) {
        if (tier == tierNear && results.similar == 0) {
            continue;
        }
        std::string name = tier_name(tier);
        if (tier == tierNear) {
            name += format_text(" (alike at %d%% or more, each held against its first member)",
                                results.similar);
        }
        // The counts include the chains, which have a row of their own below, so the
        // near-duplicate row takes them off. A chain of n levels counts as n - 1 duplicates: 2
        // chains with 12 levels in all take off 2 groups and 10 duplicates.
        text +=
            "<tr><td>" + std::to_string(tier) + "</td><td>" + link_to(firstOfTier[tier], name) +
            "</td>" +
            number_cell(overview.counts.groups[tier] - (tier == tierNear ? overview.chains : 0)) +
            number_cell(overview.counts.duplicates[tier] -
                        (tier == tierNear ? overview.chainLevels - overview.chains : 0)) +
            "</tr>\n";
    }
    if (results.similar > 0) {
        text +=
            "<tr><td>4</td><td>" +
            link_to(firstChain, format_text("chains of near duplicates, kept apart: linked through "
                                            "others, or more than %zu levels",
                                            mostNearGroupMembers)) +
            "</td>" + number_cell(overview.chains) +
            number_cell(overview.chainLevels - overview.chains) + "</tr>\n";
    }
    text += "</table>\n";

    text += "<h2>Collections that share levels</h2>\n";
    if (overview.overlaps.empty()) {
        text += "<p>No two collections share a level.</p>\n";
    } else {
        text += format_text(
            "<p>%zu pairs of collection files share levels (chains left out), the "
            "most shared first.",
            overview.overlaps.size());
        // When the index can't list all pairs, the full table goes to collections.html in the
        // pages' folder. Its stylesheet link has no folder part because it lies in that folder,
        // while the index reaches it through the `assets` prefix. A failure here is noted and the
        // index is still written.
        if (overview.overlaps.size() > dupesIndexPairs) {
            const std::string all =
                "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                "<title>Collections that share levels</title>\n<link "
                "rel=\"stylesheet\" href=\"browse.css\"></head><body>\n"
                "<h1>Collections that share levels</h1>\n" +
                overlap_table(overview, results, overview.overlaps.size()) + "</body></html>\n";
            if (!browse_write_file(writer.pages.folder + "collections.html", all, place.noFollow)) {
                writer.fail(writer.pages.folder + "collections.html");
            }
            text += format_text(" The first %zu; <a href=\"%scollections.html\">all of them</a>.",
                                dupesIndexPairs, assets.c_str());
        }
        text += "</p>\n" + overlap_table(overview, results, dupesIndexPairs);
    }
    if (writer.number > 0) {
        text += "<h2>Pages</h2>\n<nav>";
        for (int64_t number = 1; number <= writer.number; number++) {
            text += " <a href=\"" + assets + browse_page_name(number) + "\">" +
                    std::to_string(number) + "</a>";
        }
        text += "</nav>\n";
    } else {
        text += "<p class=\"none\">No level has a duplicate.</p>\n";
    }
    if (results.stats != nullptr) {
        text += stats_page_html(*results.stats);
    }
    text += browse_page_foot(assets);
    // The index is written even after a page has failed. Its own path is reported only if nothing
    // failed before it.
    if (!browse_write_file(place.indexPath, text, place.noFollow)) {
        writer.fail(place.indexPath);
    }
    failedPath = writer.failedPath;
    return failedPath.empty();
}
