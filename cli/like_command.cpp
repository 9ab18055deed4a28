// like_command.cpp: the command line's side of --like.
#include "cli/like_command.h"

#include <sys/stat.h>

#include <string>

#include "base/os.h"
#include "cli/console.h"
#include "dupes/like_run.h"
#include "search/run_control.h"

namespace {

// Shared by the two threads: it lives on the stack of run_like_command, so the worker must be
// joined before that function returns.
struct LikeJob {
    Frontend* frontend = nullptr;
    LikeOptions options;
    LikeOutput output;
    WalkProgress progress;
    int status = 0;
};

// Clearing `running` is what lets the caller's wait end, so it comes last, after the status is
// stored.
void run_like_job(void* argument) {
    LikeJob& job = *static_cast<LikeJob*>(argument);
    job.status = run_like(job.frontend, job.options, job.output);
    runControl.running = 0;
}

}  // namespace

int run_like_command(Frontend* frontend, const CommandLine& commandLine, const RunRequest& request,
                     const std::function<void(const std::function<void()>&)>& wait) {
    LikeJob job;
    job.frontend = frontend;
    LikeOptions& options = job.options;
    options.queryFile = commandLine.likePath;
    options.folder = commandLine.folder;
    options.top = commandLine.top;
    options.json = commandLine.json;
    options.walk.stop = &runControl.stop;
    options.walk.keepGoing = commandLine.keepGoing;
    options.walk.rootMayBeFile = true;
    // The walk gets a pointer into `request`, not a copy, so the request has to stay alive until
    // the join.
    options.walk.filter = request.filtered ? &request.filter : nullptr;
    options.walk.progress = &job.progress;
    // Without HTML the page path is left unset here, and an empty path also skips the note at the
    // end.
    if (commandLine.options.HTML) {
        options.pagePath = request.resultsPath;
        options.tileFolder = request.tileFolder;
        options.pageNoFollow = request.resultsNoFollow;
    }
    // Its report and messages reach the terminal as the search's do.
    job.output.report = [](const std::string& text) { console_write_report(text); };
    job.output.message = [](const std::string& line) { console_error(line); };
    // Set before the thread starts: a quick worker could otherwise clear it first, and setting it
    // afterwards would leave the wait without an end.
    runControl.running = 1;
    Thread worker;
    if (!start_thread(run_like_job, &job, &worker)) {
        runControl.running = 0;
        console_error("Error: Could not start the search.");
        return 1;
    }
    const WalkProgress& progress = job.progress;
    // Runs on the waiting thread while the worker counts, hence the load() calls. The first part
    // reads like "12 files, 340 levels read; ".
    wait([&progress] {
        console_show_progress_line(std::to_string(progress.files.load()) + " files, " +
                                       std::to_string(progress.levels.load()) + " levels read; ",
                                   "reading: " + console_path_in_hand());
    });
    // The wait can end while the worker is still returning from its function; the join makes `job`
    // safe to read and destroy.
    join_thread(worker);
    console_finish();
    struct stat status;
    if (!options.pagePath.empty() && stat(options.pagePath.c_str(), &status) == 0) {
        console_note("Results page: " + options.pagePath);
    }
    return job.status;
}
