// browse_pages.cpp: writes the browsable results pages: the levels page by page as they are
// reported, the index when the run ends.
#include "report/browse_pages.h"

#include <algorithm>
#include <cstring>

#include "base/options.h"
#include "base/os.h"
#include "base/output.h"
#include "report/browse_assets.h"
#include "report/report_text.h"
#include "report/results_tiles.h"
#include "report/stats_page.h"

namespace {

// Receives a run's events through a sink and turns them into HTML: numbered pages written while
// levels come in, and an index written when the run ends. One BrowsePages object carries the state
// between the callbacks: the open page, the counters, the list of files and the heading text kept
// for the index. The folder, style and script must be set up before the first event, since page
// paths are built from the folder. A write failure is noted in that object instead of ending the
// run, and the first failing path is kept.
BrowsePages& pages_of(void* self) { return *static_cast<BrowsePages*>(self); }

// The result of fwrite is not looked at here: the stream keeps its error flag, which the closing
// code reads with ferror.
void write_text(std::FILE* file, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), file);
}

// The last part of `path`: what follows its last separator.
std::string file_name_of(const std::string& path) {
    // Looks for '/' as well as the platform's own separator, as a path may be written with either.
    const std::size_t separator = path.find_last_of(std::string("/") + path_separator());
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string escaped(const std::string& text) { return html_escape(text.c_str()); }

}  // namespace

std::string browse_page_name(int64_t number) { return "page-" + std::to_string(number) + ".html"; }

// `assets` is put in as it is, so it must already be escaped for a link: empty for a page inside
// the folder, the folder's link with its slash for the index. The same prefix goes to the script
// as the place of the tile pictures.
std::string browse_page_head(const std::string& title, const std::string& assets) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>" + escaped(title) +
           "</title>\n<link rel=\"stylesheet\" href=\"" + assets + "browse.css\">\n</head>\n" +
           "<body data-tiles=\"" + assets + "\">\n";
}

// The script stands at the end of the body because it reads the body and its canvases as soon as
// it runs.
std::string browse_page_foot(const std::string& assets) {
    return "<script src=\"" + assets + "browse.js\"></script>\n</body></html>\n";
}

std::string browse_level_block(const Level* level, const CellMarks* marks) {
    const int32_t longest = std::max(std::max(level->rows, level->cols), 1);
    // Small levels get the full cell size and large ones shrink to fit: 30 cells allow 2000 / 30 =
    // 66, cut to 20; 300 cells give 6, so 1800 pixels. Past 2000 cells the division gives 0, and
    // the outer max keeps one pixel.
    const int32_t cell = std::max(1, std::min(browseCellPixels, browseMostPixels / longest));
    std::string text = format_text("<canvas class=\"lv\" width=\"%d\" height=\"%d\" data-c=\"%d\"",
                                   level->cols * cell, level->rows * cell, level->cols);
    // Marks are matched to cells by position alone, so marks of another size would be drawn on the
    // wrong cells; they are left out instead.
    if (marks != nullptr && marks->rows == level->rows && marks->cols == level->cols) {
        text += " data-m=\"";
        for (const CellMark mark : marks->marks) {
            text += static_cast<char>('0' + mark);
        }
        text += '"';
    }
    text += "></canvas><details><summary>text</summary><pre>";
    // Each row without the floor at its end (the script draws what is missing as floor).
    for (int32_t r = 0; r < level->rows; r++) {
        std::string row(level->cells + static_cast<std::size_t>(r) * level->cols,
                        static_cast<std::size_t>(level->cols));
        // For a row of nothing but floor the search gives npos, and npos + 1 wraps to 0, so the
        // whole row is erased.
        row.erase(row.find_last_not_of(' ') + 1);
        text += escaped(row) + "\n";
    }
    return text + "</pre></details>\n";
}

bool browse_write_file(const std::string& path, const std::string& text, bool noFollow) {
    std::FILE* file = create_text_file(path, nullptr, noFollow);
    if (file == nullptr) {
        return false;
    }
    write_text(file, text);
    const bool written = std::ferror(file) == 0;
    // fclose stands first so that the file is closed even after a failed write. It also flushes
    // what is still buffered, so its own result counts as part of the writing.
    return std::fclose(file) == 0 && written;
}

void remove_pages_after(const std::string& folder, int64_t pages) {
    // Pages left from an earlier, longer run are taken away, so that none is mistaken for this
    // run's: only names of the form "page-N.html" with N past this run's pages.
    std::vector<FolderEntry> entries;
    // `folder` ends with a separator, which is cut off for the listing; an empty one means the
    // current folder.
    if (!list_folder(folder.empty() ? "." : folder.substr(0, folder.size() - 1), entries)) {
        return;
    }
    for (const FolderEntry& entry : entries) {
        const std::string& name = entry.name;
        // The count of characters between "page-" and ".html": 2 for "page-12.html". For a shorter
        // name the subtraction wraps, which does no harm because the size test below comes before
        // `digits` is used.
        const std::size_t digits = name.size() - std::strlen("page-.html");
        if (entry.isFolder || name.size() <= std::strlen("page-.html") ||
            name.compare(0, 5, "page-") != 0 || name.compare(name.size() - 5, 5, ".html") != 0 ||
            digits > 18 || name[5] == '0' ||
            name.find_first_not_of("0123456789", 5) != 5 + digits) {
            continue;
        }
        // At most 18 digits get here, so the number fits and stoll cannot throw. After a run of 3
        // pages, page-4.html goes and page-3.html stays.
        if (std::stoll(name.substr(5, digits)) > pages) {
            std::remove((folder + name).c_str());
        }
    }
}

namespace {

void note_failure(BrowsePages& pages, const std::string& path) {
    // Later failures often follow from the first, so only the first path is kept for the report.
    if (!pages.failed) {
        pages.failed = true;
        pages.failedPath = path;
    }
}

// Ends the open page, with a link to the next when there is one.
void close_page(BrowsePages& pages, bool another) {
    // Lets the end of a run call this without knowing whether a page was ever opened.
    if (pages.page == nullptr) {
        return;
    }
    // The last level's block is still open at this point, as lines may be added to it until the
    // next level or the page's end.
    std::string foot = pages.levelOpen ? "</div>\n" : "";
    pages.levelOpen = false;
    foot += "<nav><a href=\"../" + link_escape(file_name_of(pages.indexPath)) + "\">index</a>";
    if (pages.pages > 1) {
        foot += "<a href=\"" + browse_page_name(pages.pages - 1) + "\">previous page</a>";
    }
    // The next page does not exist yet when this link is written; make_room opens it right after.
    if (another) {
        foot += "<a href=\"" + browse_page_name(pages.pages + 1) + "\">next page</a>";
    }
    foot += "</nav>\n" + browse_page_foot("");
    write_text(pages.page, foot);
    // The error flag has to be read before fclose, after which the stream may not be touched.
    const bool written = std::ferror(pages.page) == 0;
    if (std::fclose(pages.page) != 0 || !written) {
        note_failure(pages, pages.folder + browse_page_name(pages.pages));
    }
    pages.page = nullptr;
}

// Opens the next page when none is open or the open one is full.
void make_room(BrowsePages& pages) {
    // After a page failed, the levels are only counted: the run says the pages are not whole.
    if (pages.failed || (pages.page != nullptr && pages.levelsOnPage < browseLevelsPerPage)) {
        return;
    }
    // Must come before the page number goes up, since the closing links and the failure path are
    // made from the number of the page being closed.
    close_page(pages, true);
    pages.pages++;
    pages.levelsOnPage = 0;
    // A file whose levels run over onto this page needs its heading again.
    pages.fileOnPage = false;
    const std::string path = pages.folder + browse_page_name(pages.pages);
    pages.page = create_text_file(path, nullptr, pages.noFollow);
    if (pages.page == nullptr) {
        note_failure(pages, path);
        return;
    }
    // Page numbers start at 1, so page 1 begins with level 1; if a page held 50 levels, page 3
    // would begin with 101.
    const int64_t first = (pages.pages - 1) * browseLevelsPerPage + 1;
    write_text(
        pages.page,
        browse_page_head("Search Results, page " + std::to_string(pages.pages), "") +
            "<nav><a href=\"../" + link_escape(file_name_of(pages.indexPath)) + "\">index</a>" +
            (pages.pages > 1
                 ? "<a href=\"" + browse_page_name(pages.pages - 1) + "\">previous page</a>"
                 : std::string()) +
            "</nav>\n<h1>Search Results, page " + std::to_string(pages.pages) +
            "</h1>\n<p>Levels " + std::to_string(first) + " and on, in the order found.</p>\n");
}

// Starts the block of a reported level on the page it belongs to, under its file's heading.
void begin_level(BrowsePages& pages, const char* path) {
    // Compares the text of the path with the file in hand only, so a path that returns after
    // another file gets a second entry.
    if (pages.currentFile < 0 ||
        pages.files[static_cast<std::size_t>(pages.currentFile)].path != path) {
        BrowseFile file;
        file.path = path;
        pages.files.push_back(file);
        pages.currentFile = static_cast<int64_t>(pages.files.size()) - 1;
        pages.fileOnPage = false;
    }
    // Comes before the heading is considered, because a new page clears fileOnPage.
    make_room(pages);
    if (pages.page == nullptr) {
        return;
    }
    // The previous block was left open for its after-match lines. When make_room has just changed
    // pages it is closed already and levelOpen is false.
    if (pages.levelOpen) {
        write_text(pages.page, "</div>\n");
    }
    // Taken after the push_back above, which may move the vector's elements.
    BrowseFile& file = pages.files[static_cast<std::size_t>(pages.currentFile)];
    if (!pages.fileOnPage) {
        // Zero stands for no heading written yet, as page numbers begin at 1. Only the first
        // heading gets an id, so the index link leads to one place; later pages repeat the heading
        // as continued.
        const bool first = file.firstPage == 0;
        if (first) {
            file.firstPage = pages.pages;
        }
        write_text(pages.page,
                   (first ? "<h2 id=\"f-" + std::to_string(pages.currentFile + 1) + "\">"
                          : std::string("<h2>")) +
                       escaped(file.path) + (first ? "" : " (continued)") + "</h2>\n");
        pages.fileOnPage = true;
    }
    // Runs on across pages, so a block's id is unique in the whole run and not just on its page.
    pages.levels++;
    pages.levelsOnPage++;
    write_text(pages.page, "<div class=\"e\" id=\"m-" + std::to_string(pages.levels) + "\">");
    pages.levelOpen = true;
}

std::string lines_text(const LevelReport& report) {
    return format_text("Level %lld, lines %lld to %lld", static_cast<long long>(report.levelNumber),
                       static_cast<long long>(report.firstLine),
                       static_cast<long long>(report.lastLine));
}

// The sentence of one match: how much matched, in which orientation and where.
std::string match_sentence(int64_t matchedCount, double percentage, const char* orientationName,
                           const MatchResult& match, bool partial) {
    std::string text =
        format_text("%lld %s matched (%0.2f%%)", static_cast<long long>(matchedCount),
                    matchedCount == 1 ? "cell" : "cells", percentage);
    // An empty orientation name drops the position as well, leaving just the count and percentage.
    if (*orientationName != '\0') {
        // Positions are stored from 0 and shown from 1, both ends included: levelRow 4 with 3 rows
        // reads "rows 5 to 7".
        text += format_text(", pattern %s, rows %d to %d and columns %d to %d", orientationName,
                            match.levelRow + 1, match.levelRow + match.rows, match.levelCol + 1,
                            match.levelCol + match.cols);
    }
    if (partial) {
        text += " (the pattern is larger than the level: only the overlap was compared)";
    }
    return text;
}

// The sentence starts with a space because it is put directly after the full stop of the match
// sentence.
std::string verdict(bool fromMoves, bool solves) {
    if (!fromMoves) {
        return "";
    }
    return solves ? " The move string solves this level."
                  : " The move string does not solve this level.";
}

// Picks one of four forms by what the report carries, tested in this order: an invalid level with
// its reason, a list of pattern hits, a level merely selected, or the match of a single pattern.
// Each form adds to the run's and the file's counters together, so the index totals agree with its
// file table.
void level_reported(void* self, const LevelReport& report) {
    BrowsePages& pages = pages_of(self);
    begin_level(pages, report.path);
    // Valid even when no page could be opened, as begin_level enters the file before it tries for
    // a page.
    BrowseFile& file = pages.files[static_cast<std::size_t>(pages.currentFile)];
    std::string text;
    if (report.invalidReason != nullptr) {
        std::string reason = report.invalidReason;
        // The reason may end with a line break, which would only add white space inside the
        // paragraph.
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
            reason.pop_back();
        }
        text = "<p>" + escaped(lines_text(report)) + ": invalid: " + escaped(reason) + "</p>\n" +
               browse_level_block(report.level, nullptr);
        pages.invalid++;
        file.invalid++;
    } else if (report.hits != nullptr) {
        text = "<p>" + escaped(lines_text(report)) + "</p>\n";
        // Each pattern gets its own sentence and picture, drawn from the hit's level and marks,
        // yet the level counts as one match however many patterns hit it.
        for (const PatternHit& hit : *report.hits) {
            text += "<p><b>" + escaped(hit.name) + "</b>: " +
                    escaped(match_sentence(hit.match.matchedCount, hit.percentage,
                                           hit.orientationName, hit.match, hit.partial)) +
                    "." + verdict(hit.fromMoves, hit.solves) + "</p>\n" +
                    browse_level_block(hit.level, hit.marks);
        }
        pages.matches++;
        file.matches++;
    } else if (report.selected) {
        text = "<p>" + escaped(lines_text(report)) + "</p>\n" +
               browse_level_block(report.level, nullptr);
        pages.matches++;
        file.matches++;
    } else {
        text = "<p>" + escaped(lines_text(report)) + ": " +
               escaped(match_sentence(report.match.matchedCount, report.percentage,
                                      report.orientationName, report.match, report.partial)) +
               "." + verdict(report.fromMoves, report.solves);
        if (report.placementsPassing > 0) {
            text += format_text(" The best of %lld placements that pass.",
                                static_cast<long long>(report.placementsPassing));
        }
        text += "</p>\n" + browse_level_block(report.level, report.marks);
        pages.matches++;
        file.matches++;
    }
    // Without an open page the text is dropped, but the counters above have already been raised.
    if (pages.page != nullptr) {
        write_text(pages.page, text);
    }
}

void line_after_match(void* self, const char* text) {
    BrowsePages& pages = pages_of(self);
    // The line belongs inside the block of the level reported last; with no open block there is
    // nothing to attach it to.
    if (pages.page == nullptr || !pages.levelOpen) {
        return;
    }
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    write_text(pages.page, "<p class=\"after\">" + escaped(line) + "</p>\n");
}

// The options as the index shows them, from the one table of them.
std::string options_text(const SearchOptions& options) {
    std::string text;
    for (const OptionSpec& option : optionTable) {
        // These two settings are recognized by their member pointers, not by key text, and left
        // out of the list.
        if (option.member == &SearchOptions::HTML || option.member == &SearchOptions::Debug) {
            continue;
        }
        // Reads the option through the table's member pointer, so a new table entry shows up here
        // without a change.
        const int32_t value = options.*option.member;
        text += std::string(text.empty() ? "" : ", ") + option.key + " " +
                (option.onOff ? (value != 0 ? "on" : "off") : std::to_string(value));
    }
    return text;
}

void run_begins(void* self, const RunHeading& heading) {
    BrowsePages& pages = pages_of(self);
    // The calendar time is for showing when the run started; the steady clock measures how long it
    // took, unaffected by changes to the system time.
    pages.startedAt = std::time(nullptr);
    pages.started = std::chrono::steady_clock::now();
    pages.library = heading.libraryNames != nullptr;
    // The heading is turned into text now and stored, since the index is written only at the end
    // and the callback keeps none of the heading's pointers.
    std::string head;
    if (heading.folder != nullptr) {
        head += "<p>Searched: " + escaped(*heading.folder) + "</p>\n";
    }
    if (heading.libraryNames != nullptr) {
        head +=
            "<p>Library of " + std::to_string(heading.libraryNames->size()) + " patterns.</p>\n";
    } else if (heading.pattern != nullptr) {
        head += "<p>Pattern";
        if (heading.moves != nullptr) {
            head += format_text(", the board of a move string of %lld moves",
                                static_cast<long long>(heading.moves->size()));
        }
        head += format_text(" (%lld counted cells):</p>\n",
                            static_cast<long long>(heading.countedCells)) +
                browse_level_block(heading.pattern, nullptr);
        if (heading.moves != nullptr) {
            head += "<details><summary>moves</summary><p><code class=\"moves\">" +
                    escaped(*heading.moves) + "</code></p></details>\n";
        }
    } else {
        head += "<p>No pattern: every level that passes the filter is shown.</p>\n";
    }
    if (heading.filter != nullptr) {
        head += "<p>Filter (--where): <code>" + escaped(*heading.filter) + "</code></p>\n";
    }
    if (heading.options != nullptr) {
        head += "<p>Options: " + escaped(options_text(*heading.options)) +
                (heading.markMatches ? ", marked" : "") + "</p>\n";
    }
    pages.head = head;
    // Chosen here, where it is known what the run looks for. With neither pattern nor filter it
    // stays empty and the index prints no such line.
    pages.noneText = heading.libraryNames != nullptr || heading.pattern != nullptr
                         ? "No level matched."
                     : heading.filter != nullptr ? "No level passed the filter."
                                                 : "";
}

void run_ends(void* self, const RunTotals& totals) {
    BrowsePages& pages = pages_of(self);
    // The last page is closed first, without a next link; then the page count is final and
    // leftover pages can be told from this run's.
    close_page(pages, false);
    remove_pages_after(pages.folder, pages.pages);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - pages.started).count();
    char startedText[64] = "";
    std::strftime(startedText, sizeof startedText, "%Y-%m-%d %H:%M:%S",
                  std::localtime(&pages.startedAt));

    // The index lies beside the folder, so its links to pages, style, script and pictures need
    // this prefix.
    const std::string assets = pages.folderLink;
    std::string text =
        browse_page_head("Search Results", assets) + "<h1>Search Results</h1>\n" + pages.head;
    text += format_text(
        "<p>Files searched: %lld. Levels read: %lld. Levels shown: %lld, of which "
        "invalid: %lld.</p>\n",
        static_cast<long long>(totals.filesSearched), static_cast<long long>(totals.levelsSearched),
        static_cast<long long>(pages.matches + pages.invalid),
        static_cast<long long>(pages.invalid));
    text += format_text("<p>Started %s, took %.2f s.", startedText, seconds);
    // At most one reason is given: a stop outranks a row error, which outranks the general note on
    // an incomplete search.
    if (totals.stopped) {
        text += " The search was stopped before its end.";
    } else if (totals.rowError != nullptr) {
        text +=
            " A level row ended the search: " + escaped(passed_over_text(*totals.rowError)) + ".";
    } else if (!totals.complete) {
        text += " Not every level was searched.";
    }
    text += "</p>\n";
    if (totals.patternCounts != nullptr) {
        text +=
            "<table><tr><th>pattern</th><th class=\"n\">levels</th><th "
            "class=\"n\">files</th></tr>\n";
        for (const PatternCount& count : *totals.patternCounts) {
            text += "<tr><td>" + escaped(count.name) + "</td><td class=\"n\">" +
                    std::to_string(count.levels) + "</td><td class=\"n\">" +
                    std::to_string(count.files) + "</td></tr>\n";
        }
        text += "</table>\n";
    }
    if (totals.stats != nullptr) {
        text += stats_page_html(*totals.stats);
    }
    // Counts levels placed on pages, not those reported, since the page links and file table below
    // need at least one page.
    if (pages.levels == 0) {
        if (!pages.noneText.empty()) {
            text += "<p class=\"none\">" + pages.noneText + "</p>\n";
        }
    } else {
        text += "<nav>Pages:";
        for (int64_t number = 1; number <= pages.pages; number++) {
            text += " <a href=\"" + assets + browse_page_name(number) + "\">" +
                    std::to_string(number) + "</a>";
        }
        text +=
            "</nav>\n<table class=\"files\"><tr><th>file</th><th class=\"n\">matches</th>"
            "<th class=\"n\">invalid</th></tr>\n";
        for (std::size_t i = 0; i < pages.files.size(); i++) {
            const BrowseFile& file = pages.files[i];
            // The anchor number is the file's index plus one, the same number begin_level puts in
            // the id of the first heading.
            text += "<tr><td><a href=\"" + assets + browse_page_name(file.firstPage) + "#f-" +
                    std::to_string(i + 1) + "\">" + escaped(file.path) +
                    "</a></td><td class=\"n\">" + std::to_string(file.matches) +
                    "</td><td class=\"n\">" + std::to_string(file.invalid) + "</td></tr>\n";
        }
        text += "</table>\n";
    }
    text += browse_page_foot(assets);
    // The index is composed whole in memory and written last, when the totals and page numbers it
    // shows are settled.
    if (!browse_write_file(pages.indexPath, text, pages.noFollow)) {
        note_failure(pages, pages.indexPath);
    }
}

}  // namespace

std::string browse_folder_of(const std::string& indexPath) {
    std::string stem = indexPath;
    for (const char* extension : {".html", ".htm", ".HTML", ".HTM"}) {
        const std::size_t length = std::char_traits<char>::length(extension);
        // The size test keeps a name that is nothing but an extension whole. "results.html" gives
        // "results_files", while "out.txt" keeps its ending and gives "out.txt_files".
        if (stem.size() > length && stem.compare(stem.size() - length, length, extension) == 0) {
            stem.resize(stem.size() - length);
            break;
        }
    }
    return stem + "_files";
}

// Works byte by byte, so a UTF-8 character becomes one escape for each of its bytes. A '/' is
// escaped too, so pass one path part at a time and add the slashes afterwards.
std::string link_escape(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char ch : text) {
        // A plain char may be negative, and its shifted value would then index outside `hex`.
        const unsigned char byte = static_cast<unsigned char>(ch);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            escaped += ch;
        } else {
            escaped += '%';
            // High half first: a space is 32, so 32 >> 4 is 2 and 32 & 15 is 0, giving "%20".
            escaped += hex[byte >> 4];
            escaped += hex[byte & 15];
        }
    }
    return escaped;
}

// Must succeed before the sink is used: it sets the folder and link prefix that the callbacks
// build on, from an indexPath the caller has filled in. On failure the path is noted and false
// returned.
bool open_browse_pages(BrowsePages& pages) {
    const std::string folder = browse_folder_of(pages.indexPath);
    if (!create_folder(folder)) {
        note_failure(pages, folder);
        return false;
    }
    pages.folder = folder + path_separator();
    // A link uses '/' on every platform, so this is kept apart from the file system path above.
    pages.folderLink = link_escape(file_name_of(folder)) + "/";
    if (!browse_write_file(pages.folder + "browse.css", browse_style(), pages.noFollow) ||
        !browse_write_file(pages.folder + "browse.js", browse_script(), pages.noFollow)) {
        note_failure(pages, pages.folder);
        return false;
    }
    // The script paints plain colours for pictures that do not load, so the pages can be read
    // without them.
    place_tiles_beside(pages.folder + "browse.js", pages.tileFolder);
    return true;
}

// The sink holds a plain pointer to `pages`, which must therefore stay alive and in place until
// the run has ended.
ReportSink browse_sink(BrowsePages& pages) {
    ReportSink sink;
    sink.self = &pages;
    sink.runBegins = run_begins;
    sink.levelReported = level_reported;
    sink.lineAfterMatch = line_after_match;
    sink.runEnds = run_ends;
    return sink;
}
