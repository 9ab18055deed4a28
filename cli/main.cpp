// main.cpp: boxhound, the command-line front end of the search: reads the arguments, starts
// the search as Begin Search does, and waits for it while Ctrl-C acts as Stop Search.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/frontend.h"
#include "base/options.h"
#include "cli/arguments.h"
#include "cli/console.h"
#include "cli/export_target.h"
#include "cli/json_report.h"
#include "cli/library_files.h"
#include "cli/like_command.h"
#include "cli/pattern_file.h"
#include "cli/results_location.h"
#include "cli/solutions_command.h"
#include "cli/usage.h"
#include "dupes/dupes_run.h"
#include "report/search_report.h"
#include "report/tiles.h"
#include "search/begin_search.h"
#include "search/run_control.h"

// The command line's one front end: the standard streams, kept by the console.
struct Frontend {};

namespace {

Frontend standardStreams;

int usage_error(const std::string& message) {
    console_error("boxhound: " + message);
    console_error("Try 'boxhound --help' for more information.");
    return 2;
}

// A run that counts and reports no level: --stats with no pattern, library or filter.
bool stats_only(const CommandLine& commandLine) {
    return commandLine.stats && !commandLine.patternGiven && !commandLine.libraryGiven &&
           !commandLine.whereGiven;
}

bool file_exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// Keeps Ctrl-C and termination requests for the main thread, which waits for them while a
// worker runs: the threads started after this inherit the mask.
sigset_t keep_stop_signals() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    return stopSignals;
}

// Waits for the run to end. The first Ctrl-C (or termination request) stops the run as the
// Stop Search button does; a second one ends the program at once. A run that lasts more than a
// second has `showProgress` draw its progress line (on a terminal only) ten times a second.
void wait_for_run(const sigset_t& stopSignals,
                  const std::function<void()>& showProgress = console_show_progress) {
    int stops = 0;
    // A short tick, so that the program ends soon after the run; the progress line is redrawn
    // every twentieth tick from the first second on.
    const timespec tick = {0, 5 * 1000 * 1000};
    const int ticksBeforeProgress = 200;
    for (int ticks = 0; runControl.running; ticks++) {
        if (ticks >= ticksBeforeProgress && ticks % 20 == 0) {
            showProgress();
        }
        const int signal = sigtimedwait(&stopSignals, nullptr, &tick);
        if (signal > 0) {
            if (++stops == 1) {
                stop_search();
            } else {
                console_finish();
                _exit(130);
            }
        }
    }
}

// The benchmark's check that a run read what it should: the counts of the run and the peak
// memory of the process.
void print_summary() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const SearchProgress& progress = runControl.progress;
    char line[200];
    std::snprintf(line, sizeof line, "summary: %lld files, %lld levels, %lld matches, %ld KB peak",
                  static_cast<long long>(progress.filesSearched.load()),
                  static_cast<long long>(progress.levelsSearched.load()),
                  static_cast<long long>(progress.matchesShown.load()),
                  static_cast<long>(usage.ru_maxrss));
    console_error(line);
}

// What the end of a run left for standard error: the row error that ended it, and what it passed
// over while keeping going. Kept by a sink of the run, read once the run has ended.
struct RunEnd {
    bool endedOnRowError = false;
    PassedOver rowError;
    std::vector<PassedOver> passedOver;
};

RunEnd runEnd;

void keep_run_end(void*, const RunTotals& totals) {
    if (totals.rowError != nullptr) {
        runEnd.endedOnRowError = true;
        runEnd.rowError = *totals.rowError;
    }
    if (totals.passedOver != nullptr) {
        runEnd.passedOver = *totals.passedOver;
    }
}

// Says on standard error what the run did not search.
void tell_what_was_not_searched() {
    if (runEnd.endedOnRowError) {
        const PassedOver& error = runEnd.rowError;
        console_error("boxhound: the search ended early: " +
                      row_error_reason(error.error, error.line) + " of \"" + error.path +
                      "\"; what follows it was not searched (--keep-going passes over the level "
                      "such a row is in, and goes on)");
    }
    for (const PassedOver& passed : runEnd.passedOver) {
        console_error("boxhound: passed over " + passed_over_text(passed));
    }
}

// A write to standard output that failed other than by its reader going away is a failure,
// said on standard error: 1. Otherwise `status`.
int with_output_checked(int status) {
    const int error = console_output_error();
    if (error == 0) {
        return status;
    }
    console_error(std::string("boxhound: cannot write standard output: ") + std::strerror(error));
    return 1;
}

// The duplicate finder's run, on a worker thread while the main thread waits for Ctrl-C.
struct DupesJob {
    DupesOptions options;
    WalkProgress progress;
    DupesOutput output;
    int status = 0;
};

void run_dupes_job(void* job) {
    DupesJob& dupes = *static_cast<DupesJob*>(job);
    dupes.status = run_dupes(&standardStreams, dupes.options, dupes.output);
    runControl.running = 0;
}

int find_duplicates(const CommandLine& commandLine, const RunRequest& request) {
    DupesJob job;
    DupesOptions& options = job.options;
    options.folder = commandLine.folder;
    options.similar = commandLine.similar;
    options.json = commandLine.json;
    options.walk.stop = &runControl.stop;
    options.walk.keepGoing = commandLine.keepGoing;
    options.walk.rootMayBeFile = true;
    options.walk.filter = request.filtered ? &request.filter : nullptr;
    options.stats = commandLine.stats;
    options.walk.progress = &job.progress;
    ExportTarget exportTarget;
    if (commandLine.exportGiven) {
        std::string error;
        if (!open_export(commandLine.exportPath, commandLine.folder, exportTarget, error)) {
            return usage_error(error);
        }
        options.exportFile = &exportTarget.file;
    }
    if (commandLine.options.HTML) {
        options.pagePath = request.resultsPath;
        options.tileFolder = request.tileFolder;
        options.pageNoFollow = request.resultsNoFollow;
        options.browse = commandLine.browse;
    }
    // Its report and messages reach the terminal as the search's do: control characters escaped,
    // a closed pipe taken quietly, another failed write told.
    job.output.report = [](const std::string& text) { console_write_report(text); };
    job.output.message = [](const std::string& line) { console_error(line); };
    // Ctrl-C stops it as it stops a search: the report in hand is finished and says so.
    const sigset_t stopSignals = keep_stop_signals();
    runControl.running = 1;
    Thread worker;
    if (!start_thread(run_dupes_job, &job, &worker)) {
        runControl.running = 0;
        console_error("Error: Could not start the search.");
        if (commandLine.exportGiven) {
            std::fclose(exportTarget.file.file);
            std::remove(exportTarget.temporaryPath.c_str());
        }
        return 1;
    }
    const WalkProgress& progress = job.progress;
    wait_for_run(stopSignals, [&progress] {
        static const char* const stages[] = {"reading: ", "grouping the levels",
                                             "seeking near duplicates", "writing the report"};
        const int stage = progress.stage.load();
        const std::string counts = std::to_string(progress.files.load()) + " files, " +
                                   std::to_string(progress.levels.load()) + " levels read; ";
        console_show_progress_line(
            counts, stage == 0 ? stages[0] + console_path_in_hand() : std::string(stages[stage]));
    });
    join_thread(worker);
    console_finish();
    if (commandLine.exportGiven) {
        std::string error;
        if (job.status == 2) {
            // The run never began: nothing is put in place.
            std::fclose(exportTarget.file.file);
            std::remove(exportTarget.temporaryPath.c_str());
        } else if (!finish_export(exportTarget, error)) {
            console_error("boxhound: " + error);
            job.status = 1;
        }
    }
    if (!options.pagePath.empty() && file_exists(options.pagePath)) {
        console_note("Results page: " + options.pagePath);
    }
    return with_output_checked(job.status);
}

}  // namespace

// Memory ran out in an allocation of the standard library (a growing list, a string): the
// program's out-of-memory end, as for its own allocations, instead of an exception that ends it
// with an abort.
void out_of_memory() { fatal_out_of_memory("Error in allocating memory.\n", "operator new"); }

int main(int argc, char** argv) {
    std::set_new_handler(out_of_memory);
    CommandLine commandLine;
    std::string error;
    if (!parse_command_line(argc, argv, commandLine, error)) {
        return usage_error(error);
    }
    if (commandLine.help) {
        std::fputs(usage_text().c_str(), stdout);
        return 0;
    }
    if (commandLine.version) {
        std::puts("boxhound 2.0");
        std::puts("Copyright (c) 2026 The Boxhound developers; released under the MIT licence.");
        return 0;
    }
    if (commandLine.patternFromFile &&
        !read_pattern_file(commandLine.patternFile, commandLine.patternText, error)) {
        return usage_error(error);
    }

    signal(SIGPIPE, SIG_IGN);
    console_start(commandLine.openResults);
    RunRequest request;
    request.frontend = &standardStreams;
    request.folder = commandLine.folder;
    request.folderMayBeFile = true;
    request.options = commandLine.options;
    request.engine = commandLine.engine;
    request.markMatches = commandLine.markMatches;
    request.bestPlacement = commandLine.best;
    request.browse = commandLine.browse;
    request.resultsPath = commandLine.resultsPath;
    request.tileFolder = tile_folder(executable_folder(), tileTable[0].file);
    // The duplicate finder has a default page of its own, so that it never takes the place of
    // the last search's.
    if (request.options.HTML && request.resultsPath.empty()) {
        std::string problem;
        if (!default_results_path(tileTable[0].file,
                                  commandLine.dupes         ? dupesPageName
                                  : commandLine.likeGiven   ? likePageName
                                  : stats_only(commandLine) ? statsPageName
                                                            : searchPageName,
                                  request.resultsPath, problem)) {
            console_error("boxhound: " + problem);
            return 2;
        }
        // The page the program names itself is never written through a link.
        request.resultsNoFollow = true;
    }
    if (commandLine.whereGiven) {
        std::string problem;
        int column = 0;
        if (!compile_level_query(commandLine.where.c_str(), &request.filter, &problem, &column)) {
            return usage_error(level_query_error_text(commandLine.where.c_str(), problem, column));
        }
        request.filtered = true;
        request.filterText = commandLine.where;
        request.selectOnly = !commandLine.patternGiven && !commandLine.libraryGiven;
    }
    if (commandLine.dupes) {
        return find_duplicates(commandLine, request);
    }
    if (commandLine.likeGiven) {
        const sigset_t stopSignals = keep_stop_signals();
        const auto wait = [&stopSignals](const std::function<void()>& show) {
            wait_for_run(stopSignals, show);
        };
        return with_output_checked(run_like_command(&standardStreams, commandLine, request, wait));
    }
    if (commandLine.solutionsGiven) {
        const sigset_t stopSignals = keep_stop_signals();
        const WaitForRun wait = [&stopSignals](const std::function<void()>& show) {
            wait_for_run(stopSignals, show);
        };
        return with_output_checked(
            run_solutions_command(&standardStreams, commandLine, request, wait));
    }
    request.keepGoing = commandLine.keepGoing;
    if (commandLine.libraryGiven) {
        std::vector<LibraryEntry> entries;
        LibraryProblem problem;
        if (!read_library_files(commandLine.libraryPath, entries, error)) {
            return usage_error(error);
        }
        if (!compile_library(entries, request.options, request.library, problem)) {
            return usage_error(library_problem_text(problem));
        }
    }
    request.stats = commandLine.stats;
    request.statsOnly = stats_only(commandLine);
    // The export's file outlives the run that writes it.
    static ExportTarget exportTarget;
    if (commandLine.exportGiven) {
        if (!open_export(commandLine.exportPath, commandLine.folder, exportTarget, error)) {
            return usage_error(error);
        }
        request.levelsAsRead = true;
        request.ownFiles = exportTarget.identities;
    }
    if (commandLine.json) {
        request.sinks.push_back(json_report_start());
    }
    if (commandLine.exportGiven) {
        request.sinks.push_back(export_sink(exportTarget.file));
    }
    ReportSink runEndSink;
    runEndSink.runEnds = keep_run_end;
    request.sinks.push_back(runEndSink);
    const std::string resultsPath = request.resultsPath;

    // The worker inherits a mask that keeps Ctrl-C for the waiting main thread.
    const sigset_t stopSignals = keep_stop_signals();

    const BeginOutcome outcome = begin_search(std::move(request), commandLine.patternText);
    if (outcome.result != beginStarted && commandLine.exportGiven) {
        std::fclose(exportTarget.file.file);
        std::remove(exportTarget.temporaryPath.c_str());
    }
    switch (outcome.result) {
        case beginStarted:
            wait_for_run(stopSignals);
            console_finish();
            tell_what_was_not_searched();
            if (commandLine.exportGiven) {
                if (!finish_export(exportTarget, error)) {
                    console_error("boxhound: " + error);
                    return with_output_checked(1);
                }
                console_note("Exported " + std::to_string(exportTarget.file.levels) +
                             " levels to " + exportTarget.path);
            }
            // A results page that could not be written is a failure, and so is standard output.
            if (runControl.resultsFailed) {
                return with_output_checked(1);
            }
            if (commandLine.options.HTML && file_exists(resultsPath)) {
                console_note("Results page: " + resultsPath);
            }
            if (commandLine.summary) {
                print_summary();
            }
            // So is a run that did not search all it met.
            return with_output_checked(runControl.cutShort ? 1 : 0);
        case beginInputError:
            console_release_pane();
            console_finish();
            console_error("Error: " + outcome.message);
            return 2;
        case beginInvalidMoveString:
        case beginWorkerFailed:
        case beginBusy:
            console_release_pane();
            console_finish();
            console_end_pane_line();
            console_error("Error: " + outcome.message);
            if (!outcome.detail.empty()) {
                console_error("boxhound: the move string is refused: " + outcome.detail);
            }
            return 1;
    }
    return 1;
}
