// window_benchmark.cpp: how long the window takes from Begin Search to the end of runs whose
// text is large, and whether its pane then equals the command line's output. Run by
// run_window_benchmark.sh, which times the command line on the same searches:
//   window_benchmark.exe CASES
// CASES (a Unix path) holds "name|folder|pattern file|expected output" lines, Unix paths;
// BOXHOUND_EXE and BOXHOUND_WORK are set as for the window tests. Prints for each case
// "name seconds bytes same|DIFFERENT", and keeps each pane's text in BOXHOUND_WORK.
#include <windows.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "shell/resource_ids.h"
#include "tests/window/window_driver.h"

namespace {

// Runs one case in a fresh copy of the program; true when the pane equals `expected`, apart from
// the order of files.
bool run_case(const std::string& name, const std::string& folder, const std::string& pattern,
              const std::string& expected) {
    Program p;
    start(p, "benchmark-" + name);
    if (p.window == nullptr) {
        std::printf("%s: the program did not start\n", name.c_str());
        return false;
    }
    set_checked(p, IDC_HTML, false);
    set_text(p, IDC_SEARCH_PATH, folder);
    set_text(p, IDC_PATTERN, pattern);

    // The run has ended when the title is idle again: the window shows the idle title only once
    // the run's text is all in the pane, whose text is never shorter than the expected one.
    HWND pane = item(p, IDC_OUTPUT);
    const double begin = seconds_now();
    click(p, IDC_BEGIN_SEARCH);
    const bool ended = wait_until(
        [&] { return idle(p) && text_length_of(pane) >= expected.size(); }, runTimeoutMs);
    const double seconds = seconds_now() - begin;
    const std::string shown = with_unix_paths(text_of(pane));
    const bool same = ended && same_reports(shown, expected);
    // Kept for a look when it differs.
    write_file(setting("BOXHOUND_WORK") + "\\" + name + "-pane.txt", shown);
    std::printf("%s %.2f %zu %s\n", name.c_str(), seconds, shown.size(),
                same ? "same" : "DIFFERENT");
    std::fflush(stdout);
    close(p);
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_benchmark CASES\n");
        return 2;
    }
    std::istringstream cases(read_file(windows_path(argv[1])));
    bool allSame = true;
    for (std::string line; std::getline(cases, line);) {
        std::istringstream fields(line);
        std::string name, folder, pattern, expected;
        std::getline(fields, name, '|');
        std::getline(fields, folder, '|');
        std::getline(fields, pattern, '|');
        std::getline(fields, expected);
        if (!name.empty()) {
            allSame = run_case(name, windows_path(folder), read_file(windows_path(pattern)),
                               read_file(windows_path(expected))) &&
                      allSame;
        }
    }
    return allSame ? 0 : 1;
}
