// collection_fuzzer.cpp: a collection file of any bytes, searched as one file of a run: the
// reader cuts it into levels, and every level is checked, matched, reported and rendered.
// Input: two option bytes, a byte choosing one of the patterns below, then the file's bytes.
// (The pattern texts themselves are the pattern fuzzer's.)
#include <cstdio>
#include <string>
#include <utility>

#include "fuzz/fuzz_input.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"
#include "pattern/xsb_reader.h"
#include "report/page_sink.h"
#include "report/pane_sink.h"
#include "search/file_search.h"
#include "search/run_control.h"
#include "testing/test_support.h"

namespace {

// Patterns of every kind: plain cells, wildcards, compared floor, a ring that AddWall off
// drops, one larger than most levels, and move strings in two cases and in one.
const char* const patternTexts[] = {
    "$.",
    "#B#\n G",
    "#A#\nPOW\nXBG",
    " @ \n$ .",
    "####\n#$.#\n####",
    "AAAAAAAAAAAA\nAAAAAAAAAAAA\nAAAAAAAAAAAA\nAAAAAAAAAAAA\nAAAAAAAAAAAA\nAAAAAAAAAAAA",
    "rrR",
    "rrdd",
};
constexpr int patternCount = sizeof patternTexts / sizeof patternTexts[0];

// The patterns read once for each AddWall value; null where the text gives none.
CompiledPattern* compiled_pattern(int index, bool addWall) {
    static CompiledPattern* made[patternCount][2] = {};
    static bool tried[patternCount][2] = {};
    if (!tried[index][addWall]) {
        tried[index][addWall] = true;
        SearchOptions options = default_search_options();
        options.AddWall = addWall;
        const LineSource text = make_line_source(patternTexts[index]);
        std::string paneText;
        CompiledPattern* pattern = new CompiledPattern;
        if (read_xsb_pattern(text, options, *pattern, paneText) == xsbPatternReady ||
            read_lurd_pattern(text, options, *pattern, paneText) == lurdPatternReady) {
            made[index][addWall] = pattern;
        } else {
            delete pattern;
        }
    }
    return made[index][addWall];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = make_temp_folder() + "/levels.txt";
    static ResultsPage page = [] {
        ResultsPage made;
        made.file = std::fopen("/dev/null", "w");
        return made;
    }();
    reset_run_control();
    recorded = RecordedFrontend{};
    recorded.quiet = true;
    FuzzInput input{data, size};
    searchOptions = take_options(input);
    CompiledPattern* pattern =
        compiled_pattern(take_byte(input) % patternCount, searchOptions.AddWall != 0);
    if (pattern == nullptr) {
        return 0;
    }
    derive_match_counts(*pattern, searchOptions);
    write_file(path, take_rest(input));
    RunRequest request;
    request.options = searchOptions;
    std::swap(request.pattern, *pattern);
    SearchRun run(request, runControl);
    run.sinks.push_back(pane_sink(nullptr));
    if (searchOptions.HTML) {
        run.sinks.push_back(page_sink(page));
    }
    runControl.running = 1;
    search_file(run, path.c_str());
    runControl.running = 0;
    std::swap(request.pattern, *pattern);
    return 0;
}
