// pane_sink.h: the output pane as a sink of a search's reports: the report sentences, the levels
// as text rows, the lines shown after a match, and the row error with its message box.
#pragma once

#include "base/frontend.h"
#include "report/search_report.h"

// A sink that writes to the output pane of `frontend`.
ReportSink pane_sink(Frontend* frontend);
