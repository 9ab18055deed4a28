// page_sink.h: the results page as a sink of a search's reports: the report sentences, the levels
// as tile pictures with a text copy (marked where the pattern lies, on request), and the lines
// shown after a match, escaped.
#pragma once

#include <cstdio>

#include "report/search_report.h"

// The results page of a run, open for writing.
struct ResultsPage {
    std::FILE* file = nullptr;
};

// The heading of a results page: its title, and the legend of the marks when levels are marked.
void write_page_head(std::FILE* file, bool markMatches);
// A sink that writes to `page`, which must stay open for the run.
ReportSink page_sink(ResultsPage& page);
