// like_run.cpp: reads the queries, finds their nearest levels, and writes the reports and page.
#include "dupes/like_run.h"

#include <cstdio>
#include <vector>

#include "base/frontend.h"
#include "base/os.h"
#include "base/output.h"
#include "collection/walk.h"
#include "dupes/dupes_report.h"
#include "dupes/like_levels.h"
#include "dupes/like_report.h"

namespace {}  // namespace

// Checks both paths before reading anything, so a mistyped folder is reported before time goes
// into the queries. Then the queries are read, the tree is walked, and the report is written ahead
// of the page, so trouble with the page cannot cost the report.
int run_like(Frontend* frontend, const LikeOptions& options, const LikeOutput& output) {
    WalkRules root;
    root.rootMayBeFile = true;
    if (options.queryFile.empty() || !is_walk_root(options.queryFile, root)) {
        output.message(format_text("Error: file not found: \"%s\"", options.queryFile.c_str()));
        return 2;
    }
    // The same rules object is reused: the query path may always be a file, the searched folder
    // only if the caller's choices allow it.
    root.rootMayBeFile = options.walk.rootMayBeFile;
    if (options.folder.empty() || !is_walk_root(options.folder, root)) {
        output.message(format_text("Error: folder not found: \"%s\"", options.folder.c_str()));
        return 2;
    }
    const auto skipped = [&output](const std::string& what) { output.message("Skipped: " + what); };
    std::vector<LikeLevel> queries;
    int64_t invalidQueries = 0;
    // Only the stop flag is carried over from the caller's choices; the other choices for the
    // tree, such as its progress counts, do not apply to reading the queries.
    WalkChoices queryChoices;
    queryChoices.rootMayBeFile = true;
    queryChoices.stop = options.walk.stop;
    const WalkOutcome queryWalk = read_like_queries(frontend, options.queryFile, queryChoices,
                                                    skipped, queries, &invalidQueries);
    // An early end is reported but is not fatal: the run goes on with the queries read up to
    // there.
    if (!queryWalk.complete && queryWalk.passedOver.empty()) {
        output.message(queryWalk.message);
    }
    if (invalidQueries > 0) {
        output.message(format_text("boxhound: %lld invalid levels of \"%s\" left out",
                                   static_cast<long long>(invalidQueries),
                                   options.queryFile.c_str()));
    }
    if (queries.empty()) {
        output.message(format_text("boxhound: no valid level in \"%s\" to compare",
                                   options.queryFile.c_str()));
        return 2;
    }

    std::vector<LikeResult> results;
    LikeCounts counts;
    const WalkOutcome walk = find_like_levels(frontend, options.folder, options.walk, queries,
                                              options.top, skipped, results, counts);
    // Read once after the walk, so that the messages, the report and the exit status agree even if
    // a stop arrives later.
    const bool stopped = options.walk.stop != nullptr && *options.walk.stop != 0;
    for (const PassedOver& passed : walk.passedOver) {
        output.message("boxhound: passed over " + passed_over_text(passed));
    }
    if (!walk.complete && walk.passedOver.empty() && !stopped) {
        output.message(walk.message + "; the report covers the levels read before it");
    }
    LikeReport report;
    // The report only points at these locals, so it must not outlive this function.
    report.results = &results;
    report.counts = &counts;
    report.walk = &walk;
    report.top = options.top;
    report.stopped = stopped;
    output.report(options.json ? like_json_report(report) : like_text_report(report));
    bool pageFailed = false;
    if (!options.pagePath.empty()) {
        bool created = false;
        const std::string html = like_results_page(report);
        pageFailed = !write_tile_page(
                         options.pagePath, options.tileFolder, options.pageNoFollow,
                         [&html](const TextWriter& out) { out(html); }, output.message, &created) &&
                     created;
        if (created && !pageFailed) {
            open_with_system_handler(options.pagePath);
        }
    }
    // A stop asked for counts as a normal end, so the incomplete walk does not raise the status; a
    // failed page still does.
    if (stopped) {
        return pageFailed ? 1 : 0;
    }
    return walk.complete && !pageFailed ? 0 : 1;
}
