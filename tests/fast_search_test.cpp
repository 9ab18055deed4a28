// fast_search_test.cpp: a whole search with the fast reader and matcher writes exactly what the
// literal ones write, to the output pane and to the results file, for every pattern class of
// the speed benchmark and the options that change how levels are read and matched.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/options.h"
#include "core_test.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"
#include "pattern/xsb_reader.h"
#include "search/run_control.h"
#include "search/search_run.h"

namespace {

// A walled room of `rows` x `cols` with floor, boxes, goals and players scattered inside.
std::string random_room(std::mt19937& random, int rows, int cols, const char* lineEnd) {
    std::string text;
    for (int r = 0; r < rows; r++) {
        for (int c = 0; c < cols; c++) {
            const bool border = r == 0 || c == 0 || r == rows - 1 || c == cols - 1;
            const unsigned roll = random() % 100;
            text += border || roll < 25 ? '#'
                    : roll < 33         ? '$'
                    : roll < 41         ? '.'
                    : roll < 43         ? '*'
                    : roll < 45         ? '@'
                    : roll < 46         ? '+'
                    : roll < 48         ? '-'
                                        : ' ';
        }
        text += lineEnd;
    }
    return text;
}

// A small tree of collections: LF and CR LF files, titles and authors, rooms from 2 x 3 to
// 12 x 16 and a few wider than 64 columns.
void write_tree(const std::string& root) {
    std::mt19937 random(4242);
    for (int file = 0; file < 6; file++) {
        const char* end = file % 2 == 0 ? "\n" : "\r\n";
        std::string text = std::string("; collection ") + std::to_string(file) + end + end;
        for (int level = 0; level < 50; level++) {
            const bool wide = level % 17 == 3;
            text += random_room(
                random, 2 + static_cast<int>(random() % 11),
                wide ? 70 + static_cast<int>(random() % 60) : 3 + static_cast<int>(random() % 14),
                end);
            text += std::string("Title: Room ") + std::to_string(level) + end;
            text += level % 3 == 0 ? std::string("Author: Someone") + end : "";
            text += end;
        }
        const std::string folder = root + (file < 3 ? "/first" : "/second/deeper");
        std::filesystem::create_directories(std::filesystem::u8path(folder));
        write_file(folder + "/collection" + std::to_string(file) + ".txt", text);
    }
    // Last, a file whose fourth level has a tab in a row, which ends the run there (unless it
    // keeps going: then the level after it is searched).
    std::string last;
    for (int level = 0; level < 3; level++) {
        last += random_room(random, 5, 7, "\n") + "Title: Last " + std::to_string(level) + "\n\n";
    }
    last += "#######\n#  \t$.#\n#######\nTitle: Tab\n\n";
    last += random_room(random, 6, 9, "\n") + "Title: After the tab\n";
    write_file(root + "/second/last.txt", last);
}

struct PatternClass {
    const char* name;
    const char* text;
    bool moveString;
    int percentage;
    bool ignoreSpace;
    bool threshold;
};

// What a whole search wrote.
struct RunOutput {
    std::string pane;
    std::string page;
    std::vector<std::string> titles;
    std::vector<std::pair<std::string, std::string>> messageBoxes;
};

// An option that changes how levels are read, matched or shown, and its value.
struct OptionSet {
    const char* testName;
    const char* name;
    int32_t SearchOptions::*option;
    int32_t value;
    // The run keeps going past row errors (--keep-going).
    bool keepGoing = false;
};

void PrintTo(const OptionSet& set, std::ostream* out) { *out << set.name; }

// One test for each option set, so that the Windows build's shards under Wine share them out.
class FastSearchTest : public CoreTest, public ::testing::WithParamInterface<OptionSet> {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        root_ = make_temp_folder();
        write_tree(root_);
    }

    // The literal reader and matcher, the fast ones on one thread, the fast ones with the files
    // read ahead on a second thread, and that thread matching every level too.
    enum Engine { literal, fastOneThread, fastReadAhead, fastReaderMatches };

    RunOutput run(const PatternClass& pattern, Engine engine) {
        searchOptions.MatchPercentage = pattern.percentage;
        searchOptions.IgnoreSpace = pattern.ignoreSpace ? 1 : 0;
        searchOptions.Threshold = pattern.threshold ? 1 : 0;
        CompiledPattern compiled;
        std::string paneText;
        if (pattern.moveString) {
            read_lurd_pattern(make_line_source(pattern.text), searchOptions, compiled, paneText);
        } else {
            read_xsb_pattern(make_line_source(pattern.text), searchOptions, compiled, paneText);
        }
        derive_match_counts(compiled, searchOptions);
        RunRequest request = test_request(root_, std::move(compiled));
        request.keepGoing = GetParam().keepGoing;
        request.engine.literalReaderAndMatcher = engine == literal;
        request.engine.readAhead = engine == fastReadAhead || engine == fastReaderMatches;
        request.engine.readerMatchesAll = engine == fastReaderMatches;
        recorded.output.clear();
        recorded.titles.clear();
        recorded.messageBoxes.clear();
        run_request(request);
        return {recorded.output, read_text_file(testRun.programFolder + "output.html"),
                recorded.titles, recorded.messageBoxes};
    }

    std::string root_;
};

TEST_P(FastSearchTest, FastAndLiteralRunsWriteTheSame) {
    const PatternClass classes[] = {
        {"wider than most levels", "####################\n#                  #\n", false, 100, true,
         false},
        {"3 x 3 at 100%", "#$#\n# #\n#.#\n", false, 100, true, false},
        {"4 x 4 at 80%, spaces compared", "####\n# $#\n#. #\n#  #\n", false, 80, false, false},
        {"5 x 5 wildcards at 60%, threshold", "#####\n#B G#\n# W #\n#O P#\n##X##\n", false, 60,
         true, true},
        {"5 x 5 wildcards at 80%", "#####\n#B G#\n# W #\n#O P#\n##X##\n", false, 80, true, false},
        {"6 x 6 of P with one B at 50%", "PPPPPP\nPPPPPP\nPPBPPP\nPPPPPP\nPPPPPP\nPPPPPP\n", false,
         50, true, false},
        {"move string at 90%", "lluurrDDrrUUlldd\n", true, 90, true, false},
        {"one-case move string at 60%", "rrdd\n", true, 60, true, false},
    };
    const OptionSet& options = GetParam();
    for (const PatternClass& pattern : classes) {
        SCOPED_TRACE(std::string(pattern.name) + ", " + options.name);
        reset_core_state();
        searchOptions.*options.option = options.value;
#ifdef _WIN32
#ifndef _WIN64
        // Under Wine through a user-mode emulator (a kernel without 32-bit support), writing the
        // results pages of these runs crashes or stops Wine in most runs, whichever engine
        // writes them: the 32-bit build compares the panes, the others the pages too.
        searchOptions.HTML = 0;
#endif
        // The window never reads ahead: the Windows builds compare what it uses.
        const Engine engines[] = {fastOneThread};
#else
        const Engine engines[] = {fastOneThread, fastReadAhead, fastReaderMatches};
#endif
        const RunOutput reference = run(pattern, literal);
        for (const Engine engine : engines) {
            SCOPED_TRACE(engine == fastOneThread   ? "one thread"
                         : engine == fastReadAhead ? "read ahead"
                                                   : "read ahead, the reader matching");
            const RunOutput fast = run(pattern, engine);
            EXPECT_EQ(fast.pane, reference.pane);
            EXPECT_EQ(fast.page, reference.page);
            EXPECT_EQ(fast.titles, reference.titles);
            EXPECT_EQ(fast.messageBoxes, reference.messageBoxes);
        }
        EXPECT_NE(reference.pane.find(searchEndsLine), std::string::npos);
        // Kept going, the run passes over the level with the tab, and goes on past it.
        EXPECT_EQ(reference.pane.find("Passed over (--keep-going): 1 level, 0 files\r\n") !=
                      std::string::npos,
                  options.keepGoing && !searchOptions.FirstMatch);
    }
}

const OptionSet optionSets[] = {
    {"Defaults", "defaults", &SearchOptions::Debug, 0},
    {"Normalize", "Normalize", &SearchOptions::Normalize, 1},
    {"InvalidReported", "invalid levels reported", &SearchOptions::IgnoreInvalid, 0},
    {"FirstMatch", "first match ends the run", &SearchOptions::FirstMatch, 1},
    {"Debug", "Debug: every line after a match shown", &SearchOptions::Debug, 1},
    {"KeepGoing", "row errors pass over their levels", &SearchOptions::Debug, 0, true},
};

INSTANTIATE_TEST_SUITE_P(EachOptionSet, FastSearchTest, ::testing::ValuesIn(optionSets),
                         [](const ::testing::TestParamInfo<OptionSet>& info) {
                             return std::string(info.param.testName);
                         });

}  // namespace
