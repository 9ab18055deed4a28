// page_sink.cpp: writes a search's reports to the results page.
#include "report/page_sink.h"

#include <string>

#include "base/os.h"
#include "report/render.h"
#include "report/report_text.h"
#include "report/stats_page.h"

namespace {

// Writes the results page through the callbacks that page_sink puts in a ReportSink; each gets its
// ResultsPage back through `self`. In a plain search the reports go straight to the page file in
// the order they come. In a library search run_begins turns on grouping: a level's entries wait in
// `pending`, line_after_match adds to them, and the next level, the end of the file or the end of
// the run moves them to the temporary file or to memory. run_ends then writes the counts and the
// stored entries pattern by pattern.
std::FILE* file_of(void* self) { return static_cast<ResultsPage*>(self)->file; }
ResultsPage& page_of(void* self) { return *static_cast<ResultsPage*>(self); }

void write_text(std::FILE* file, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), file);
}

// A level's picture as the page shows it: with its marks when there are, after the line that
// names the placement.
std::string hit_html(const Level* level, const MatchResult& match, const char* orientationName,
                     bool partial, const CellMarks* marks) {
    if (marks == nullptr) {
        return level_html(level);
    }
    return placement_text(orientationName, match.levelRow, match.levelCol, match.rows, match.cols,
                          partial) +
           marked_level_html(level, *marks);
}

// Puts the entries of the level in hand where they are kept: in the temporary file while its
// writes succeed, else in memory.
void keep_pending(ResultsPage& page) {
    for (const auto& entry : page.pending) {
        const std::string& text = entry.second;
        PageEntry kept;
        kept.length = static_cast<int64_t>(text.size());
        // After a failed write the file keeps what it had; the rest goes to memory.
        if (page.parts != nullptr && !page.partsFailed &&
            std::fwrite(text.data(), 1, text.size(), page.parts) == text.size()) {
            // The place is the file's size before this entry is counted: texts of 120 and 80 bytes
            // get places 0 and 120 and leave partsSize at 200.
            kept.at = page.partsSize;
            page.partsSize += kept.length;
        } else {
            page.partsFailed = page.parts != nullptr;
            // Must be read before the text is appended, since the old size of `kept` is where this
            // text will start.
            kept.at = static_cast<int64_t>(page.kept.size());
            kept.inMemory = true;
            page.kept += text;
        }
        page.entries[static_cast<std::size_t>(entry.first)].push_back(kept);
    }
    // The entries are stored now; left here, they would be stored again with the next level.
    page.pending.clear();
}

void library_level(ResultsPage& page, const LevelReport& report) {
    // A new level means that the lines after the previous one have all arrived, so its entries can
    // be stored before `pending` is filled again.
    keep_pending(page);
    for (const PatternHit& hit : *report.hits) {
        page.pending.emplace_back(
            hit.patternIndex,
            match_report_text(toPage, hit.match.matchedCount, hit.percentage, report.firstLine,
                              report.lastLine, report.path, report.levelNumber) +
                hit_html(hit.level, hit.match, hit.orientationName, hit.partial, hit.marks));
    }
}

void run_begins(void* self, const RunHeading& heading) {
    ResultsPage& page = page_of(self);
    if (heading.libraryNames == nullptr) {
        return;
    }
    page.library = true;
    // keep_pending indexes this list by pattern number without a check, so it needs one slot for
    // each library pattern before the first level is reported.
    page.entries.assign(heading.libraryNames->size(), {});
    page.parts = std::tmpfile();
}

void file_ends(void* self) {
    if (page_of(self).library) {
        keep_pending(page_of(self));
    }
}

// The end of a library search's page: the counts, each linked to its pattern's part, then the
// parts.
void run_ends(void* self, const RunTotals& totals) {
    ResultsPage& page = page_of(self);
    if (totals.stats != nullptr) {
        write_text(page.file, stats_page_html(*totals.stats));
    }
    if (!page.library || totals.patternCounts == nullptr) {
        return;
    }
    keep_pending(page);
    std::FILE* file = page.file;
    std::fputs("<table>\n<tr><th>pattern</th><th>levels</th><th>files</th></tr>\n", file);
    const std::vector<PatternCount>& counts = *totals.patternCounts;
    for (std::size_t i = 0; i < counts.size(); i++) {
        const std::string name = html_escape(counts[i].name.c_str());
        // A pattern without levels gets its plain name, because the loop below writes no heading
        // for a link to reach. The strings built here live until fprintf returns, so their c_str
        // pointers hold for the call.
        std::fprintf(
            file, "<tr><td>%s</td><td>%lld</td><td>%lld</td></tr>\n",
            counts[i].levels > 0
                ? ("<a href=\"#pattern-" + std::to_string(i + 1) + "\">" + name + "</a>").c_str()
                : name.c_str(),
            static_cast<long long>(counts[i].levels), static_cast<long long>(counts[i].files));
    }
    std::fputs("</table>\n", file);
    std::vector<char> buffer;
    if (page.parts != nullptr) {
        // The stream was last written to, and C requires a flush or a seek before it is read. The
        // error mark left by a failed write is cleared too, as the entries stored before it are
        // still wanted.
        std::fflush(page.parts);
        std::clearerr(page.parts);
    }
    for (std::size_t i = 0; i < counts.size() && i < page.entries.size(); i++) {
        if (page.entries[i].empty()) {
            continue;
        }
        std::fprintf(file, "\n<h2 id=\"pattern-%zu\">%s</h2>\n", i + 1,
                     html_escape(counts[i].name.c_str()).c_str());
        for (const PageEntry& entry : page.entries[i]) {
            if (entry.inMemory) {
                std::fwrite(page.kept.data() + entry.at, 1, static_cast<std::size_t>(entry.length),
                            file);
                continue;
            }
            buffer.resize(static_cast<std::size_t>(entry.length));
            // An entry not in memory was written to `parts`, so the file is open here. A failed
            // seek or a short read costs just this entry; the loop goes on with the next.
            if (!seek_file(page.parts, entry.at) ||
                std::fread(buffer.data(), 1, buffer.size(), page.parts) != buffer.size()) {
                // Lost on the way: the page says so rather than leave the level out unsaid.
                std::fputs("<p>This level could not be read back from the temporary file.</p>\n",
                           file);
                continue;
            }
            std::fwrite(buffer.data(), 1, buffer.size(), file);
        }
    }
    if (page.parts != nullptr) {
        // Closing a tmpfile stream also deletes the file.
        std::fclose(page.parts);
        page.parts = nullptr;
    }
}

void level_reported(void* self, const LevelReport& report) {
    // The order of the tests matters: library hits, an invalid level and a selected level each
    // return early, so the match figures below are read for a plain match alone.
    if (report.hits != nullptr) {
        library_level(page_of(self), report);
        return;
    }
    std::FILE* file = file_of(self);
    if (report.invalidReason != nullptr) {
        write_text(file, invalid_level_text(toPage, report.invalidReason, report.firstLine,
                                            report.lastLine, report.path));
        print_level_html(file, report.level);
        return;
    }
    if (report.selected) {
        write_text(file, selected_level_text(toPage, report.firstLine, report.lastLine, report.path,
                                             report.levelNumber));
        print_level_html(file, report.level);
        return;
    }
    const MatchResult& match = report.match;
    write_text(file,
               match_report_text(toPage, match.matchedCount, report.percentage, report.firstLine,
                                 report.lastLine, report.path, report.levelNumber));
    if (report.placementsPassing > 0) {
        write_text(file, "\n<p>" + best_placement_text(report.placementsPassing,
                                                       report.orientationName, match.levelRow,
                                                       match.levelCol, match.rows, match.cols));
    }
    if (report.marks == nullptr) {
        print_level_html(file, report.level);
        return;
    }
    write_text(file, placement_text(report.orientationName, match.levelRow, match.levelCol,
                                    match.rows, match.cols, report.partial));
    print_marked_level_html(file, report.level, *report.marks);
}

void line_after_match(void* self, const char* text) {
    ResultsPage& page = page_of(self);
    if (page.library) {
        // Every pattern's copy of the level gets the line, since each is shown in a different part
        // of the page.
        for (auto& entry : page.pending) {
            entry.second += html_escape(text) + "<br>";
        }
        return;
    }
    write_text(page.file, html_escape(text) + "<br>");
}

}  // namespace

void write_page_head(std::FILE* file, bool markMatches) {
    std::fputs("<h1>Search Results</h1>\n\n", file);
    if (markMatches) {
        std::fputs(marked_page_head().c_str(), file);
    }
}

ReportSink page_sink(ResultsPage& page) {
    ReportSink sink;
    sink.self = &page;
    sink.runBegins = run_begins;
    sink.levelReported = level_reported;
    sink.lineAfterMatch = line_after_match;
    sink.fileEnds = file_ends;
    sink.runEnds = run_ends;
    return sink;
}
