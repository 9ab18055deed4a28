// page_sink.h: the results page as a sink of a search's reports: the report sentences, the levels
// as tile pictures with a text copy (marked where the pattern lies, on request), and the lines
// shown after a match, escaped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "report/search_report.h"

// The results page of a run, open for writing.
// Where one entry of a library search's page is kept until the run ends.
struct PageEntry {
    int64_t at = 0;
    int64_t length = 0;
    // In ResultsPage::kept rather than in its temporary file.
    bool inMemory = false;
};

struct ResultsPage {
    std::FILE* file = nullptr;
    // A library search's page is grouped by pattern: each pattern's entries are kept as they come
    // in `parts` (a temporary file, `partsSize` bytes long; in `kept` when none could be made, and
    // from its first failed write on), found again by their place and length, and written pattern
    // by pattern after a table of the counts when the run ends. `pending` holds the entries of the
    // level in hand until the lines after it are known.
    bool library = false;
    std::FILE* parts = nullptr;
    int64_t partsSize = 0;
    bool partsFailed = false;
    std::string kept;
    std::vector<std::vector<PageEntry>> entries;
    std::vector<std::pair<int, std::string>> pending;
};

// The heading of a results page: its title, and the legend of the marks when levels are marked.
void write_page_head(std::FILE* file, bool markMatches);
// A sink that writes to `page`, which must stay open for the run.
ReportSink page_sink(ResultsPage& page);
