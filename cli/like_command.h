// like_command.h: --like on the command line: runs the search for the nearest levels on a
// worker thread while the caller waits.
#pragma once

#include <functional>

#include "base/frontend.h"
#include "cli/arguments.h"
#include "search/run_request.h"

// Runs --like for `commandLine` (the filter compiled and the page chosen in `request`), on
// `frontend`, the command line's; `wait` waits while the run goes on, drawing the progress line
// with the function it is given. Returns the exit status: the run's (like_run.h), or 1 when the
// worker could not start.
int run_like_command(Frontend* frontend, const CommandLine& commandLine, const RunRequest& request,
                     const std::function<void(const std::function<void()>&)>& wait);
