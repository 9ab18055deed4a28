// json_report.h: the command line's JSON Lines report (--json), a sink of the search's
// reports: one object for the search as it starts, one for each reported level, one for the end
// of the run.
#pragma once

#include "report/search_report.h"

// Puts the console in JSON mode and returns the sink that writes the report to standard output.
// Called before the search begins.
ReportSink json_report_start();
