// solutions_command.cpp: the command line's side of --solutions.
#include "cli/solutions_command.h"

#include <cstdio>

#include "base/os.h"
#include "cli/console.h"
#include "cli/export_target.h"
#include "search/run_control.h"
#include "solutions/solutions_run.h"

namespace {

// Shared by the command and its worker thread. It lives on the stack of run_solutions_command,
// which therefore must join the worker before it returns.
struct SolutionsJob {
    Frontend* frontend = nullptr;
    SolutionsOptions options;
    SolutionSet solutions;
    SolutionsOutput output;
    WalkProgress progress;
    int status = 0;
};

void run_solutions_job(void* argument) {
    SolutionsJob& job = *static_cast<SolutionsJob*>(argument);
    job.status = run_solutions(job.frontend, job.options, job.solutions, job.output);
    // Cleared last, so that the run counts as over only when its status is stored.
    runControl.running = 0;
}

// Gives up an export: closes the temporary file and removes it, without touching the export's
// final path.
void drop_export(ExportTarget& target) {
    std::fclose(target.file.file);
    std::remove(target.temporaryPath.c_str());
}

}  // namespace

int run_solutions_command(Frontend* frontend, const CommandLine& commandLine,
                          const RunRequest& request, const WaitForRun& wait) {
    SolutionsJob job;
    job.frontend = frontend;
    std::string error;
    if (!read_solution_files(commandLine.solutionsPath, job.solutions, error)) {
        console_error("boxhound: " + error);
        return 2;
    }
    // Problems are reported but do not stop the run: one bad entry beside one good solution still
    // leaves a run to do. Only an empty set ends it below.
    for (const SolutionProblem& problem : job.solutions.problems) {
        console_error("boxhound: " + solution_problem_text(job.solutions, problem));
    }
    if (job.solutions.solutions.empty()) {
        console_error("boxhound: no solution found in \"" + commandLine.solutionsPath +
                      "\" (lines of moves, a Solution or Moves heading, or a table whose last "
                      "column holds the moves)");
        return 2;
    }
    SolutionsOptions& options = job.options;
    options.folder = commandLine.folder;
    options.json = commandLine.json;
    // The walk gets pointers, not copies: the stop flag, the filter, the progress and the export
    // file must all outlive the worker.
    options.walk.stop = &runControl.stop;
    options.walk.keepGoing = commandLine.keepGoing;
    options.walk.rootMayBeFile = true;
    options.walk.filter = request.filtered ? &request.filter : nullptr;
    options.walk.progress = &job.progress;
    ExportTarget exportTarget;
    if (commandLine.exportGiven) {
        // Opened only after the solutions proved usable, so the earlier returns have no temporary
        // file to clean up.
        if (!open_export(commandLine.exportPath, commandLine.folder, exportTarget, error)) {
            console_error("boxhound: " + error);
            return 2;
        }
        options.exportFile = &exportTarget.file;
    }
    job.output.report = [](const std::string& text) { console_write_report(text); };
    job.output.message = [](const std::string& line) { console_error(line); };
    // Set before the thread starts: a short run could otherwise clear it first, and setting it
    // afterwards would leave it at 1 for good.
    runControl.running = 1;
    Thread worker;
    if (!start_thread(run_solutions_job, &job, &worker)) {
        runControl.running = 0;
        console_error("Error: Could not start the search.");
        if (commandLine.exportGiven) {
            drop_export(exportTarget);
        }
        return 1;
    }
    const WalkProgress& progress = job.progress;
    // Runs while the worker is still counting, hence the load() calls on the shared counters.
    wait([&progress] {
        console_show_progress_line(std::to_string(progress.files.load()) + " files, " +
                                       std::to_string(progress.levels.load()) + " levels read; ",
                                   "reading: " + console_path_in_hand());
    });
    // After the join the worker no longer touches the job or the export file, so the status can be
    // read and the file closed or put in place.
    join_thread(worker);
    console_finish();
    if (commandLine.exportGiven) {
        // Status 2 discards the export, while 0 and 1 both keep it. If putting it in place fails,
        // the exit status becomes 1 even after a run that returned 0.
        if (job.status == 2) {
            drop_export(exportTarget);
        } else if (!finish_export(exportTarget, error)) {
            console_error("boxhound: " + error);
            job.status = 1;
        } else {
            console_note("Exported " + std::to_string(exportTarget.file.levels) + " levels to " +
                         exportTarget.path);
        }
    }
    return job.status;
}
