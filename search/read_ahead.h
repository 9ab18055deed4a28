// read_ahead.h: the search of a folder tree with its collection files read on a second thread,
// ahead of the matching, writing exactly what a search on one thread writes.
#pragma once

#include <string>

#include "search/search_run.h"

// Searches every collection file below `folder` as search_folder does on one thread, with the
// same output, titles, message boxes and reports in the same order, while a second thread
// walks the tree and reads the files ahead. False, having done nothing, when no second thread
// could be started; else true, with `endsRun` set as search_folder would return it (a row
// error, or the first match with FirstMatch on).
bool search_folder_read_ahead(SearchRun& run, const std::string& folder, bool* endsRun);
