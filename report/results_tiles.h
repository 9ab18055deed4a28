// results_tiles.h: the tile pictures that the results page names, placed beside it.
#pragma once

#include <string>

// The results page names its tile pictures relative to itself: copies each one that is missing
// beside the page at `resultsPath` from `tileFolder` (ending with its separator). Called once
// the page is open.
void place_tiles_beside(const std::string& resultsPath, const std::string& tileFolder);
