// stats_page.h: the counts of --stats on the results page: tables, and plots drawn as inline SVG
// (no script, nothing fetched): the box counts, the widths and heights, the levels per folder and
// the authors with the most levels.
#pragma once

#include <string>

#include "report/level_stats.h"

// The part of the page that shows `stats`, every text escaped.
std::string stats_page_html(const RunStats& stats);
