// like_report.h: the reports of --like: plain text, JSON Lines, and the results page with each
// query beside each level found near it, the cells that differ marked.
#pragma once

#include <string>
#include <vector>

#include "dupes/level_walk.h"
#include "dupes/like_levels.h"

// What the reports are made from.
struct LikeReport {
    const std::vector<LikeResult>* results = nullptr;
    const LikeCounts* counts = nullptr;
    const WalkOutcome* walk = nullptr;
    // The most levels listed for each query (--top).
    int top = 20;
    // A stop ended the walk early.
    bool stopped = false;
};

// Each query with a heading line and one line for each level found, a blank line after each;
// then (when the walk did not end) why, and last the counts line.
std::string like_text_report(const LikeReport& report);
// One JSON object a line for each query, with its list "nearest", and a last one with the counts.
std::string like_json_report(const LikeReport& report);
// The results page: for each query, the query and each level found side by side as tile
// pictures, the cells where they differ framed on both.
std::string like_results_page(const LikeReport& report);

// How one found level stands to its query, as the text report and the page caption give it:
// "tier 1, the same text" or "97.96%".
std::string likeness_rank_text(const LikeFound& found);
