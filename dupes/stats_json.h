// stats_json.h: the counts of --stats as JSON objects, one for the tree, one for each folder and
// one for each file, for the command line's two JSON reports (the search's and the duplicate
// finder's).
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "report/level_stats.h"

std::vector<nlohmann::ordered_json> stats_json_objects(const RunStats& stats);
