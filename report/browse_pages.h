// browse_pages.h: the results page made for any number of matches (--browse). At the results
// path an index: the pattern drawn, the options, the counts, the time, and every file with its
// matches linked to where they are. The levels go on numbered pages in a folder beside it (for
// "output.html", "output_files"), a few hundred a page, each drawn by the pages' own script only
// when it comes near the screen, so that a browser's work follows what is shown rather than the
// number of matches.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "report/search_report.h"

// The levels shown on one page of the set.
constexpr int64_t browseLevelsPerPage = 200;

// A file with reported levels, for the index.
struct BrowseFile {
    std::string path;
    int64_t matches = 0;
    int64_t invalid = 0;
    // The page its first level is on, from 1.
    int64_t firstPage = 0;
};

// The set of pages of one run, and what its index needs to know. One sink writes it.
struct BrowsePages {
    // Where the index goes, where the tile pictures are kept (ending with the path separator),
    // and whether the pages may be written through a link (as the results page).
    std::string indexPath;
    std::string tileFolder;
    bool noFollow = false;

    // The folder of the pages, as the file system names it (ending with the separator) and as a
    // link from the index names it (relative, escaped).
    std::string folder;
    std::string folderLink;
    std::FILE* page = nullptr;
    int64_t pages = 0;
    int64_t levelsOnPage = 0;
    // A level's block is open for the lines shown after it.
    bool levelOpen = false;
    std::vector<BrowseFile> files;
    // The file whose levels come now (an index into `files`, or -1), and whether its heading is
    // on the open page.
    int64_t currentFile = -1;
    bool fileOnPage = false;
    int64_t levels = 0;
    int64_t matches = 0;
    int64_t invalid = 0;
    // The index's head: what the run searched for and how, made as the run begins.
    std::string head;
    bool library = false;
    // What the index says when no level is shown ("No level matched."), or "" when the run
    // shows none by design (counts alone).
    std::string noneText;
    std::time_t startedAt = 0;
    std::chrono::steady_clock::time_point started;
    // A page or the index could not be written: the first such path.
    bool failed = false;
    std::string failedPath;
};

// The name of page `number` (from 1) in the pages' folder.
std::string browse_page_name(int64_t number);
// The head of a page of the set, up to its body's opening tag; `assets` is where the style, the
// script and the tile pictures are, relative to the page ("" for the pages in the folder).
std::string browse_page_head(const std::string& title, const std::string& assets);
// The end of a page of the set: the script, then the closing tags.
std::string browse_page_foot(const std::string& assets);
// A level as the pages show it: a canvas sized for it, its marks when there are (as many as
// the level has cells), and its rows as text, from which the script draws it.
std::string browse_level_block(const Level* level, const CellMarks* marks);
// Writes `text` as the whole file at `path`; false when it cannot be written whole.
bool browse_write_file(const std::string& path, const std::string& text, bool noFollow);
// Takes away the pages after the first `pages` in `folder` (ending with its separator): those
// of an earlier, longer run.
void remove_pages_after(const std::string& folder, int64_t pages);
// Makes the pages' folder beside `pages.indexPath` and writes the style, the script and the tile
// pictures into it. False, with failedPath set, when the folder cannot be made.
bool open_browse_pages(BrowsePages& pages);
// A sink that writes the pages, and the index when the run ends.
ReportSink browse_sink(BrowsePages& pages);
// The folder of the pages of an index at `indexPath`: its name without ".html" (or ".htm"),
// followed by "_files".
std::string browse_folder_of(const std::string& indexPath);
// `text` made safe as one part of a relative link: every byte but letters, digits and "-._~"
// percent-escaped.
std::string link_escape(const std::string& text);
