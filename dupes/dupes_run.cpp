// dupes_run.cpp: reads the folder into a catalog, groups the levels by tier, seeks the near
// duplicates on request, and writes the reports.
#include "dupes/dupes_run.h"

#include <cstdio>

#include "base/frontend.h"
#include "base/output.h"
#include "collection/walk.h"
#include "dupes/dupes_browse.h"
#include "dupes/dupes_overview.h"
#include "dupes/dupes_report.h"
#include "dupes/duplicate_groups.h"
#include "dupes/level_catalog.h"
#include "dupes/near_duplicates.h"

namespace {

// A null `stop` means the run can't be stopped. The flag is read afresh at each call, so a later
// call can answer true where an earlier one answered false.
bool stop_asked(const DupesOptions& options) {
    return options.walk.stop != nullptr && *options.walk.stop != 0;
}

// Adds to `stats` the authors of the catalog's levels and, file by file, the levels that repeat
// one read before them: every member of a group but its first (which a group of a higher tier
// lists for the members of its own group of a lower tier).
void count_duplicates(const LevelCatalog& catalog, const DuplicateGroups& groups, bool near,
                      RunStats& stats) {
    stats.countsDuplicates = true;
    stats.countsNearDuplicates = near;
    for (std::size_t i = 0; i < catalog.levels.size(); i++) {
        const CatalogLevel& level = catalog.levels[i];
        const std::string author = catalog_author(catalog, i);
        // Levels without an author add nothing to the author counts. `level.file` indexes
        // `stats.files`, so the bound is checked before the entry is touched.
        if (!author.empty() && level.file < stats.files.size()) {
            stats.files[level.file].authors[author]++;
        }
    }
    for (const DuplicateGroup& group : groups.groups) {
        // Starting at 1 leaves out the member that the others repeat. Say levels 0 and 1 share
        // their text and level 5 shares only their Exact-Id: the groups are {0, 1} in tier 1 and
        // {0, 5} in tier 2, so levels 1 and 5 count once each and level 0 not at all.
        for (std::size_t m = 1; m < group.members.size(); m++) {
            const uint32_t file = catalog.levels[group.members[m].level].file;
            if (file < stats.files.size()) {
                (group.tier == tierNear ? stats.files[file].nearDuplicates
                                        : stats.files[file].duplicates)++;
            }
        }
    }
}

}  // namespace

int run_dupes(Frontend* frontend, const DupesOptions& options, const DupesOutput& output) {
    WalkRules root;
    root.rootMayBeFile = options.walk.rootMayBeFile;
    // An empty folder name is refused here too, before anything is read or reported.
    if (options.folder.empty() || !is_walk_root(options.folder, root)) {
        output.message(format_text("Error: folder not found: \"%s\"", options.folder.c_str()));
        return 2;
    }
    LevelCatalog catalog;
    RunStats stats;
    const WalkOutcome walk = build_catalog(
        frontend, options.folder, catalog,
        [&output](const std::string& what) { output.message("Skipped: " + what); }, options.walk,
        options.stats ? &stats : nullptr);
    for (const PassedOver& passed : walk.passedOver) {
        output.message("boxhound: passed over " + passed_over_text(passed));
    }
    // Files passed over have had their own lines just above, and a stop is told at the report's
    // end, so this line is left for a walk that ended early for another reason.
    if (!walk.complete && walk.passedOver.empty() && !stop_asked(options)) {
        output.message(walk.message + "; the report covers the levels read before it");
    }
    WalkProgress* progress = options.walk.progress;
    const auto enter = [progress](DupesStage stage) {
        if (progress != nullptr) {
            progress->stage = stage;
        }
    };
    enter(dupesGrouping);
    // The identity groups come first because the near-duplicate search is handed them along with
    // the catalog.
    DuplicateGroups groups = group_identical_levels(catalog);
    NearSearchOutcome near;
    if (options.similar > 0 && !stop_asked(options)) {
        enter(dupesSeekingNear);
        near = find_near_duplicates(catalog, options.similar, groups, options.walk.stop);
        if (near.tooManyPairs) {
            output.message(format_text(
                "boxhound: more than %llu pairs of levels are alike at %d%%: too many to group; "
                "the near duplicates are left out. Narrow the search: a higher --similar, or a "
                "smaller folder",
                static_cast<unsigned long long>(maxNearPairs), options.similar));
        }
    }

    enter(dupesReporting);
    DupesResults results;
    // `results` holds only pointers to these locals, so catalog, groups, walk and stats must stay
    // in place until the last report or page is written.
    results.catalog = &catalog;
    results.groups = &groups;
    results.walk = &walk;
    results.similar = options.similar;
    results.tooManyPairs = near.tooManyPairs;
    results.stop = options.walk.stop;
    if (options.stats) {
        // Counting waits until the near-duplicate search is over, since it goes through the tier 4
        // groups as well. Near duplicates are marked as counted only when they were asked for and
        // not dropped as too many.
        count_duplicates(catalog, groups, options.similar > 0 && !near.tooManyPairs, stats);
        finish_stats(stats, options.folder);
        results.stats = &stats;
    }
    const DupesSink report =
        options.json ? json_report_sink(output.report) : text_report_sink(output.report);
    // Report and export share one telling, so both get the same groups in the same order and end
    // at the same point if a stop comes.
    std::vector<DupesSink> sinks = {report};
    if (options.exportFile != nullptr) {
        sinks.push_back(export_report_sink(*options.exportFile));
    }
    const bool stopped = tell_dupes_report(sinks, results);
    DupesOverview overview;
    if (options.browse && !stopped) {
        overview = make_dupes_overview(results);
        // The overview is plain text, which would break the one-object-per-line form of a JSON
        // report.
        if (!options.json) {
            output.report("\n" + overview_text(overview, results, dupesTextPairs));
        }
    }
    bool pageFailed = false;
    // A stopped run has no overview to build the set of pages from, so with --browse it takes the
    // single-page branch below.
    if (options.browse && !options.pagePath.empty() && !stopped) {
        DupesBrowsePlace place;
        place.indexPath = options.pagePath;
        place.tileFolder = options.tileFolder;
        place.noFollow = options.pageNoFollow;
        std::string failedPath;
        pageFailed = !write_dupes_browse(place, results, overview, failedPath);
        if (pageFailed) {
            output.message(
                format_text("Error: cannot write results file \"%s\"", failedPath.c_str()));
        } else {
            open_with_system_handler(options.pagePath);
        }
    } else if (!options.pagePath.empty()) {
        bool created = false;
        pageFailed = !write_tile_page(
                         options.pagePath, options.tileFolder, options.pageNoFollow,
                         [&results](const TextWriter& out) {
                             // The page is a second telling of the same results, to its own sink
                             // alone, and it looks at the stop flag again between groups.
                             tell_dupes_report({page_report_sink(out)}, results);
                         },
                         output.message, &created) &&
                     created;
        if (created && !pageFailed) {
            open_with_system_handler(options.pagePath);
        }
    }
    if (stopped) {
        // A stop leaves the walk incomplete, yet that is not an error: this return comes before
        // the check of `walk.complete`.
        return pageFailed ? 1 : 0;
    }
    return walk.complete && !near.tooManyPairs && !pageFailed ? 0 : 1;
}
