// debug_report.h: the report of the options and the pattern's counts that Begin Search shows
// with Debug on.
#pragma once

#include <string>

#include "base/options.h"
#include "match/compiled_pattern.h"

// The debug report of `options` and the counts of `pattern`, lines ended with CR LF.
std::string debug_report_text(const SearchOptions& options, const CompiledPattern& pattern);
