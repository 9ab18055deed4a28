// page_sink.h: the results page as a sink of a search's reports: the report sentences, the levels
// as tile pictures with a text copy (marked where the pattern lies, on request), and the lines
// shown after a match, escaped.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "report/search_report.h"

// The results page of a run, open for writing.
struct ResultsPage {
    std::FILE* file = nullptr;
    // A library search's page is grouped by pattern: each pattern's entries are kept as they come
    // in `parts` (a temporary file; in `kept` when none could be made), found again by their
    // place and length, and written pattern by pattern after a table of the counts when the run
    // ends. `pending` holds the entries of the level in hand until the lines after it are known.
    bool library = false;
    std::FILE* parts = nullptr;
    std::string kept;
    std::vector<std::vector<std::pair<long long, long long>>> entries;
    std::vector<std::pair<int, std::string>> pending;
};

// The heading of a results page: its title, and the legend of the marks when levels are marked.
void write_page_head(std::FILE* file, bool markMatches);
// A sink that writes to `page`, which must stay open for the run.
ReportSink page_sink(ResultsPage& page);
