// search_run.cpp: the worker's pass over a folder tree: heads the results page, walks the tree
// depth first in listing order, hands every collection file to the per-file search, and winds
// the run down.
#include "search/search_run.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "base/output.h"
#include "report/browse_pages.h"
#include "report/page_sink.h"
#include "report/pane_sink.h"
#include "report/results_tiles.h"
#include "search/file_search.h"
#include "search/read_ahead.h"

namespace {

// Opens and heads the results page, notes it among the run's own files, and places the tile
// pictures beside it when it is a plain file; says so when it cannot be created.
std::FILE* open_results_page(const RunRequest& request, std::vector<FileIdentity>& ownFiles) {
    const std::string& path = request.resultsPath;
    bool plainFile = false;
    std::FILE* file = create_text_file(path, &plainFile, request.resultsNoFollow);
    if (file == nullptr) {
        output_printf(request.frontend, "Error: cannot create results file \"%s\"\r\n",
                      path.c_str());
        return nullptr;
    }
    write_page_head(file, request.markMatches);
    FileIdentity identity;
    if (file_identity(path, identity)) {
        ownFiles.push_back(identity);
    }
    if (plainFile) {
        place_tiles_beside(path, request.tileFolder);
    }
    return file;
}

// Makes the folder of a browsable results page and holds the index's place (a file the walk
// must not search); says so when either cannot be made.
bool open_browse(const RunRequest& request, BrowsePages& pages,
                 std::vector<FileIdentity>& ownFiles) {
    pages.indexPath = request.resultsPath;
    pages.tileFolder = request.tileFolder;
    pages.noFollow = request.resultsNoFollow;
    std::FILE* index = create_text_file(pages.indexPath, nullptr, pages.noFollow);
    bool made = index != nullptr;
    if (made) {
        made = std::fputs("<p>The search is running.</p>\n", index) >= 0;
        made = std::fclose(index) == 0 && made;
    }
    if (!made || !open_browse_pages(pages)) {
        output_printf(request.frontend, "Error: cannot create results file \"%s\"\r\n",
                      made ? pages.failedPath.c_str() : pages.indexPath.c_str());
        return false;
    }
    FileIdentity identity;
    if (file_identity(pages.indexPath, identity)) {
        ownFiles.push_back(identity);
    }
    return true;
}

// Closes the results page; false, after saying so, when any of its writes failed.
bool close_results_page(const RunRequest& request, RunControl& control, std::FILE* file) {
    const bool written = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) {
        return true;
    }
    output_printf(request.frontend, "Error: cannot write results file \"%s\"\r\n",
                  request.resultsPath.c_str());
    control.resultsFailed = 1;
    return false;
}

// The pane's list of what a run that kept going passed over.
std::string passed_over_list(const std::vector<PassedOver>& passedOver) {
    std::string text = "\r\n" + passed_over_heading(passedOver) + "\r\n";
    for (const PassedOver& passed : passedOver) {
        text += passed_over_text(passed) + "\r\n";
    }
    return text;
}

}  // namespace

RunHeading run_heading(const RunRequest& request, const std::string* resultsPath,
                       const std::vector<std::string>& libraryNames) {
    const CompiledPattern& pattern = request.pattern;
    RunHeading heading;
    heading.folder = &request.folder;
    heading.pattern = pattern.currentPattern.get();
    heading.moves = pattern.patternFromLurd ? &pattern.lurdString : nullptr;
    heading.movesOneCase = pattern.patternFromLurd && pattern.invalidLURD;
    heading.countedCells = pattern.countedCells;
    heading.options = &request.options;
    heading.markMatches = request.markMatches;
    heading.resultsPath = resultsPath;
    if (!request.library.empty()) {
        heading.libraryNames = &libraryNames;
    }
    if (request.filtered) {
        heading.filter = &request.filterText;
    }
    return heading;
}

namespace {

// Whether a second thread reading ahead pays: not for a run that only filters by what is cheap
// to ask (the size, the counts, the texts), whose work a level costs less than handing the level
// from one thread to the other.
bool reading_ahead_pays(const RunRequest& request) {
    const uint32_t fills = (1u << propFloor) | (1u << propReach);
    return !(request.selectOnly && !request.stats && (request.filter.uses & fills) == 0);
}

}  // namespace

bool search_folder(SearchRun& run, const std::string& folder) {
    const SearchEngine& engine = run.request.engine;
    bool endsRun = false;
    if (engine.readAhead && !engine.readOnly && !engine.literalReaderAndMatcher &&
        processor_count() != 1 && reading_ahead_pays(run.request) &&
        search_folder_read_ahead(run, folder, &endsRun)) {
        return endsRun;
    }
    Frontend* frontend = run.request.frontend;
    WalkSteps steps;
    steps.title = [frontend](const std::string& path) { show_path_title(frontend, path); };
    steps.say = [&run](const std::string& text) { tell_passed_over(run.sinks, text.c_str()); };
    steps.file = [&run](const std::string& path, CollectionReader* reader) {
        return search_opened_file(run, path.c_str(), reader) == fileEndsRun;
    };
    steps.entryEnds = [&run] { return run.control.stop != 0; };
    return walk_tree(folder, run.walk, steps);
}

void run_search(RunRequest& request) {
    RunControl& control = runControl;
    Frontend* frontend = request.frontend;
    control.stop = 0;
    control.stopLinePending = 0;
    control.cutShort = 0;
    control.progress.filesSearched = 0;
    control.progress.levelsSearched = 0;
    control.progress.matchesShown = 0;
    request.pattern.stop = &control.stop;
    request.libraryShapes = false;
    for (LibraryPattern& entry : request.library) {
        entry.pattern.stop = &control.stop;
        request.libraryShapes = request.libraryShapes || digest_has_shapes(entry.digest);
    }

    SearchRun run(request, control);
    for (const LibraryPattern& entry : request.library) {
        run.patternCounts.push_back({entry.name, 0, 0});
    }
    run.lastFileOfPattern.assign(request.library.size(), 0);
    run.walk.maxPathLength = request.maxPathLength;
    run.walk.rootMayBeFile = request.folderMayBeFile;
    const bool writesPage = request.options.HTML != 0;
    std::vector<std::string> libraryNames;
    for (const LibraryPattern& entry : request.library) {
        libraryNames.push_back(entry.name);
    }
    const RunHeading heading =
        run_heading(request, writesPage ? &request.resultsPath : nullptr, libraryNames);
    // The front end's sinks hear of the run before the page is opened (whose failure the pane
    // tells); the pane and the page once they are there.
    tell_run_begins(request.sinks, heading);
    control.resultsFailed = 0;
    run.walk.ownFiles = request.ownFiles;
    FileIdentity output;
    if (output_file_identity(frontend, output)) {
        run.walk.ownFiles.push_back(output);
    }
    ResultsPage page;
    BrowsePages browse;
    bool browsing = false;
    if (writesPage && request.browse) {
        browsing = open_browse(request, browse, run.walk.ownFiles);
    } else if (writesPage) {
        page.file = open_results_page(request, run.walk.ownFiles);
    }
    run.sinks.push_back(pane_sink(frontend));
    if (page.file != nullptr) {
        run.sinks.push_back(page_sink(page));
        run.marksWanted = request.markMatches;
    }
    if (browsing) {
        run.sinks.push_back(browse_sink(browse));
        run.marksWanted = request.markMatches;
    }
    tell_run_begins(run.sinks, heading);
    run.sinks.insert(run.sinks.end(), request.sinks.begin(), request.sinks.end());

    append_output(frontend, "\r\nSearching process begins.\r\n");
    const bool endedEarly = search_folder(run, request.folder);
    RunTotals totals;
    totals.filesSearched = control.progress.filesSearched;
    totals.levelsSearched = control.progress.levelsSearched;
    totals.matchesShown = control.progress.matchesShown;
    totals.stopped = control.stop != 0;
    totals.complete = !totals.stopped && !endedEarly && run.passedOver.empty();
    if (run.endedOnRowError) {
        totals.rowError = &run.rowError;
    }
    if (!request.library.empty()) {
        totals.patternCounts = &run.patternCounts;
        append_output(frontend, pattern_counts_text(run.patternCounts).c_str());
    }
    if (request.stats) {
        run.stats.countsMatches = !request.selectOnly && !request.statsOnly;
        finish_stats(run.stats, request.folder);
        totals.stats = &run.stats;
        append_output(frontend, stats_text(run.stats).c_str());
    }
    if (request.keepGoing) {
        totals.passedOver = &run.passedOver;
        if (!run.passedOver.empty()) {
            append_output(frontend, passed_over_list(run.passedOver).c_str());
        }
    }
    tell_run_ends(run.sinks, totals);
    control.stop = 0;
    // Every report block is whole by now: the stop line, when one is owed, goes here.
    show_stop_line(frontend);
    // The results page is closed first, so that a failure to write it is told before the end.
    bool pageWritten = page.file != nullptr && close_results_page(request, control, page.file);
    if (browsing) {
        pageWritten = !browse.failed;
        if (browse.failed) {
            output_printf(frontend, "Error: cannot write results file \"%s\"\r\n",
                          browse.failedPath.c_str());
            control.resultsFailed = 1;
        }
    }
    append_output(frontend, "\r\nSearching process ends.\r\n");
    if (pageWritten) {
        open_with_system_handler(request.resultsPath);
    }
    set_window_title(frontend, idleTitle);
    control.running = 0;
}

void run_search_worker(void* request) {
    std::unique_ptr<RunRequest> owned(static_cast<RunRequest*>(request));
    run_search(*owned);
}
