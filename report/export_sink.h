// export_sink.h: the levels a run reports, written as one collection file that this program and
// other Sokoban programs read back: each level's rows as read, its title and author lines, and a
// comment line naming where it came from.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "grid/level.h"
#include "report/search_report.h"

// The collection file being written, open for the run. `failed` is set at the first write that
// fails; the caller then keeps the file out of place.
struct ExportFile {
    std::FILE* file = nullptr;
    bool failed = false;
    int64_t levels = 0;
    // A level is written and its lines after it may follow.
    bool open = false;
    std::string source;
};

// The comment line that ends an exported level, with its line end: '; From "PATH", level N'.
// Line ends and other control characters of the path are written as "?", so that no path ends
// the comment or begins a row.
std::string export_source_line(const char* path, int64_t levelNumber);
// The rows of `level`, each without its trailing spaces, ended by LF.
std::string export_rows(const Level* level);

// A sink that writes every level reported as a match or a filter's selection (invalid levels
// are left out), with the title and author lines shown after it, to `file`, which must stay
// open for the run.
ReportSink export_sink(ExportFile& file);
// Adds one level to `file` as the sink does: its rows, then the lines `after` (title and author
// lines, each ended by LF), then the source line and a blank line.
void export_level(ExportFile& file, const Level* level, const std::string& after, const char* path,
                  int64_t levelNumber);
