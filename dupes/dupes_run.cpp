// dupes_run.cpp: reads the folder into a catalog, groups the levels by tier, seeks the near
// duplicates on request, and writes the reports.
#include "dupes/dupes_run.h"

#include "base/frontend.h"
#include "collection/walk.h"
#include "dupes/dupes_report.h"
#include "dupes/duplicate_groups.h"
#include "dupes/level_catalog.h"
#include "dupes/near_duplicates.h"

int run_dupes(Frontend* frontend, const DupesOptions& options, FILE* out, FILE* errors) {
    WalkRules root;
    root.rootMayBeFile = options.walk.rootMayBeFile;
    if (options.folder.empty() || !is_walk_root(options.folder, root)) {
        std::fprintf(errors, "Error: folder not found: \"%s\"\n", options.folder.c_str());
        return 2;
    }
    LevelCatalog catalog;
    const WalkOutcome walk = build_catalog(
        frontend, options.folder, catalog,
        [errors](const std::string& what) { std::fprintf(errors, "Skipped: %s\n", what.c_str()); },
        options.walk);
    for (const PassedOver& passed : walk.passedOver) {
        std::fprintf(errors, "boxhound: passed over %s\n", passed_over_text(passed).c_str());
    }
    if (!walk.complete && walk.passedOver.empty()) {
        std::fprintf(errors, "%s; the report covers the levels read before it\n",
                     walk.message.c_str());
    }
    DuplicateGroups groups = group_identical_levels(catalog);
    if (options.similar > 0) {
        find_near_duplicates(catalog, options.similar, groups);
    }

    DupesResults results;
    results.catalog = &catalog;
    results.groups = &groups;
    results.walk = &walk;
    results.similar = options.similar;
    tell_dupes_report({options.json ? json_report_sink(out) : text_report_sink(out)}, results);
    std::fflush(out);
    if (!options.pagePath.empty()) {
        FILE* page = std::fopen(options.pagePath.c_str(), "w");
        if (page == nullptr) {
            std::fprintf(errors, "Error: cannot create results file \"%s\"\n",
                         options.pagePath.c_str());
        } else {
            tell_dupes_report({page_report_sink(page)}, results);
            std::fclose(page);
            open_with_system_handler(options.pagePath);
        }
    }
    return walk.complete ? 0 : 1;
}
