// dupes_report.h: the duplicate finder's reports: plain text, JSON Lines, and the results page
// with the members of each group side by side.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dupes/duplicate_groups.h"
#include "dupes/level_catalog.h"
#include "dupes/level_walk.h"
#include "report/export_sink.h"

// What the reports are made from. `similar` is the percentage of the near duplicates, or 0 when
// they were not sought.
struct DupesResults {
    const LevelCatalog* catalog = nullptr;
    const DuplicateGroups* groups = nullptr;
    const WalkOutcome* walk = nullptr;
    int similar = 0;
    // More pairs were alike than the near-duplicate search keeps: tier 4 is left out.
    bool tooManyPairs = false;
    // Looked at between groups: once set, the report ends early and says it was stopped.
    const std::atomic<int>* stop = nullptr;
    // Set for the report's end when a stop ended the run (or the report) early.
    bool stopped = false;
    // With --stats: the counts, told at the report's end; else null.
    const RunStats* stats = nullptr;
};

// A sink of the duplicate finder's report, of the shape of the search's (report/search_report.h):
// a record of calls on `self`, any of which may be null, told in this order: reportBegins,
// groupReported for each group in turn, reportEnds.
struct DupesSink {
    void* self = nullptr;
    void (*reportBegins)(void* self, const DupesResults& results) = nullptr;
    void (*groupReported)(void* self, const DupesResults& results, std::size_t group) = nullptr;
    void (*reportEnds)(void* self, const DupesResults& results) = nullptr;
};

// Where a report's text goes: each piece in turn.
using TextWriter = std::function<void(const std::string& text)>;

// The text report, the JSON Lines report and the results page, each written through `write`,
// which must stay for the sink's use.
DupesSink text_report_sink(const TextWriter& write);
DupesSink json_report_sink(const TextWriter& write);
DupesSink page_report_sink(const TextWriter& write);
// The first member of each group, written to `file` (--export) as a search's export writes a
// level: its rows as read, its title and author (as the catalog took them) as "Title:" and
// "Author:" lines, and where it came from. `file` must stay open for the report.
DupesSink export_report_sink(ExportFile& file);

// Tells every sink the report of `results`, group by group while no stop is asked for; true when
// a stop was asked for (the report's end then says the run was stopped).
bool tell_dupes_report(const std::vector<DupesSink>& sinks, const DupesResults& results);

// Writes the groups as text, a blank line after each, then (when the walk ended early) the
// reason, and last the counts line.
void write_text_report(FILE* out, const DupesResults& results);
// Writes one JSON object per group, one a line, and a last line with the counts.
void write_json_report(FILE* out, const DupesResults& results);
// Writes the results page to `out`: every group with its members' tile pictures side by side,
// the cells where near duplicates differ marked.
void write_results_page(FILE* out, const DupesResults& results);

// What the levels of a tier share, in words: "the same text", ...
const char* tier_name(int tier);
// A group's heading: "Group 3: tier 4, near duplicates at 90% or more, 5 levels".
std::string group_heading(const DuplicateGroup& group, std::size_t number, int similar);
// A member's place and identities: its file, level, lines, identities, title and author.
std::string member_line(const LevelCatalog& catalog, const GroupMember& member);
// How a near duplicate differs from the member it was found alike to (its partner).
std::string likeness_text(const GroupMember& member);
// The lines that say what the report does not cover, each ended by LF (empty when it covers
// everything).
std::string end_notes(const DupesResults& results);

// The page's class for a cell: "t" and its place in the tile table (floor for any other
// character).
std::string tile_class(char c);
// The head of a page of tile pictures titled `title` (text without markup), up to its heading:
// the style of the boards, with `style` (rules of the page's own), and one class for each tile
// picture.
std::string tile_page_head(const std::string& title, const std::string& style);

// Creates the page at `path` (not through a link with `noFollow`), copies the tile pictures
// beside it from `tileFolder` when it is a plain file, and has `write` write it. False, after
// telling `message` (a line without its end), when it could not be created or written whole;
// `created` says whether it was created.
bool write_tile_page(const std::string& path, const std::string& tileFolder, bool noFollow,
                     const std::function<void(const TextWriter& out)>& write,
                     const std::function<void(const std::string&)>& message, bool* created);

// The counts line: levels read and left out, then groups and duplicates per tier.
std::string counts_line(const DupesResults& results);

// The number the reports give orientation `orientation` (an index into the orientation table of
// grid/orientation.h) of a near duplicate. The reports number the eight by what each does to the
// rows and columns: 4 when it swaps rows and columns, plus 2 when it then counts the rows from
// the bottom, plus 1 when it counts the columns from the right; 0 is the level as it is.
int reported_orientation(int orientation);
