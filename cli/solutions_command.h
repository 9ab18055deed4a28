// solutions_command.h: --solutions on the command line: reads the solutions, runs the match on a
// worker thread while the caller waits, and puts the export in place.
#pragma once

#include <functional>
#include <string>

#include "base/frontend.h"
#include "cli/arguments.h"
#include "search/run_request.h"

// Waits while the run goes on, drawing the progress line with the function given.
using WaitForRun = std::function<void(const std::function<void()>& showProgress)>;

// Runs --solutions for `commandLine` (the filter compiled in `request`), on `frontend`, the
// command line's. Returns the exit status: the run's (solutions_run.h), or 2 when the solutions
// cannot be read or hold none, or the export cannot be made; 1 when the export could not be
// written or the worker could not start.
int run_solutions_command(Frontend* frontend, const CommandLine& commandLine,
                          const RunRequest& request, const WaitForRun& wait);
