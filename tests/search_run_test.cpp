// Tests of the search run: folder walk, file names, titles, results file, stopping.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "base/options.h"
#include "core_test.h"
#include "search/run_control.h"
#include "search/search_run.h"

namespace fs = std::filesystem;

namespace {

const std::string& beginLine = searchBeginsLine;
const std::string& endLine = searchEndsLine;
const std::string& stopLine = searchStoppedLine;
const std::string matchingLevel = "#####\r\n#@$.#\r\n#####\r\n";
const std::string roomRendering = text_rendering({"#####", "#@$.#", "#####"});

// The pane report of the room of `matchingLevel` found as level `number` on lines `first`
// to `first` + 2, without its rendering.
std::string room_report(const std::string& path, long long number = 1, long long first = 1) {
    return pane_match_report(3, "100.00", first, first + 2, path, number);
}

class SearchRunTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        root_ = make_temp_folder();
        resultsPath_ = recorded.executableFolder + "output.html";
    }

    // Writes `bytes` to `relative` below the root, making its folders.
    std::string put(const std::string& relative, const std::string& bytes = matchingLevel) {
        const std::string path = root_ + "/" + relative;
        fs::create_directories(fs::u8path(path).parent_path());
        write_file(path, bytes);
        return path;
    }
    std::string folder(const std::string& relative) {
        const std::string path = root_ + "/" + relative;
        fs::create_directories(fs::u8path(path));
        return path;
    }
    // Runs a search of the root for "@$." with the current options, as the worker would.
    void run() {
        recorded.output.clear();
        recorded.titles.clear();
        RunRequest request = test_request(root_, pattern_from_rows({"@$."}, searchOptions));
        request.resultsPath = resultsPath_;
        run_request(request);
        EXPECT_EQ(runControl.running.load(), 0);
    }
    std::vector<std::string> titles_for(const std::vector<std::string>& relatives) {
        std::vector<std::string> titles;
        for (const std::string& relative : relatives) {
            titles.push_back("Boxhound - " + root_ + "/" + relative);
        }
        titles.push_back("Boxhound");
        return titles;
    }

    std::string root_;
    std::string resultsPath_;
};

TEST_F(SearchRunTest, EmptyFolderGivesBeginAndEndLinesAndAHeadedResultsFile) {
    run();
    EXPECT_EQ(recorded.output, beginLine + endLine);
    EXPECT_EQ(read_text_file(resultsPath_), "<h1>Search Results</h1>\n\n");
    EXPECT_EQ(recorded.openedFiles, std::vector<std::string>{resultsPath_});
    EXPECT_EQ(recorded.titles, std::vector<std::string>{"Boxhound"});
    EXPECT_EQ(runControl.stop.load(), 0);
}

TEST_F(SearchRunTest, CollectionFilesAreNamedByTheirLastThreeCharacters) {
    for (const char* name : {".h.txt", "a.txt", "b.xsb", "c.sok", "dtxt", "e.TXT", "f.xsbx",
                             "g.txt.bak", "sok", "tx", "xs"}) {
        put(name);
    }
    searchOptions.HTML = 0;
    run();
    EXPECT_EQ(recorded.titles, titles_for({".h.txt", "a.txt", "b.xsb", "c.sok", "dtxt", "sok"}));
    std::string expected = beginLine;
    for (const char* name : {".h.txt", "a.txt", "b.xsb", "c.sok", "dtxt", "sok"}) {
        expected += room_report(root_ + "/" + name) + roomRendering;
    }
    EXPECT_EQ(recorded.output, expected + endLine);
}

TEST_F(SearchRunTest, WalkIsDepthFirstInListingOrder) {
    put("A/x.txt");
    put("A/sub/z.txt");
    put("A/notes.md");
    put("B/c.txt/w.sok");
    put("B/y.txt");
    put("top.txt");
    searchOptions.HTML = 0;
    run();
    EXPECT_EQ(recorded.titles, titles_for({"A", "A/sub", "A/sub/z.txt", "A/x.txt", "B", "B/c.txt",
                                           "B/c.txt/w.sok", "B/y.txt", "top.txt"}));
    std::string expected = beginLine;
    for (const char* name : {"A/sub/z.txt", "A/x.txt", "B/c.txt/w.sok", "B/y.txt", "top.txt"}) {
        expected += room_report(root_ + "/" + name) + roomRendering;
    }
    EXPECT_EQ(recorded.output, expected + endLine);
}

TEST_F(SearchRunTest, ResultsFileIsRewrittenByEveryRunAndOpenedAtTheEnd) {
    const std::string path = put("a.txt", matchingLevel + "Title: T & U\r\n");
    write_file(resultsPath_, "an earlier page that is longer than this run's page\n");
    const std::string page =
        "<h1>Search Results</h1>\n\n" + page_match_report(3, "100.00", 1, 3, path, 1) + "<br>";
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        recorded.openedFiles.clear();
        run();
        const std::string written = read_text_file(resultsPath_);
        EXPECT_EQ(written.substr(0, page.size()), page);
        const std::string tail = "\n</pre><br>\nTitle: T &amp; U\n<br>";
        ASSERT_GT(written.size(), page.size() + tail.size());
        EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
        EXPECT_EQ(recorded.openedFiles, std::vector<std::string>{resultsPath_});
    }
}

TEST_F(SearchRunTest, HtmlOffLeavesAnEarlierResultsFileAlone) {
    const std::string path = put("a.txt");
    write_file(resultsPath_, "earlier page");
    searchOptions.HTML = 0;
    run();
    EXPECT_EQ(recorded.output, beginLine + room_report(path) + roomRendering + endLine);
    EXPECT_EQ(read_file(resultsPath_), "earlier page");
    EXPECT_TRUE(recorded.openedFiles.empty());
}

TEST_F(SearchRunTest, ResultsFileThatCannotBeCreatedIsReportedAndTheRunGoesOn) {
    const std::string path =
        put("a.txt", matchingLevel + "Title: t\r\n\r\n#####\r\n# $.#\r\n#####\r\n");
    searchOptions.IgnoreInvalid = 0;
    const std::string unwritable = recorded.executableFolder + "missing/output.html";
    resultsPath_ = unwritable;
    run();
    EXPECT_EQ(recorded.output,
              "Error: cannot create results file \"" + unwritable + "\"\r\n" + beginLine +
                  room_report(path) + roomRendering + "Title: t\n" +
                  "\r\n\r\ninvalid level -- this level has no player.\r\nThe invalid level is "
                  "read from lines 6 to 8 of file \"" +
                  path + "\" is skipped" + "\r\n\r\n#####\r\n# $.#\r\n#####\r\n\r\n" + endLine);
    EXPECT_TRUE(recorded.openedFiles.empty());
    EXPECT_FALSE(fs::exists(fs::u8path(unwritable)));
}

// Paths of at most 259 characters are built; a longer one is reported, cut to 259, and passed
// over.
TEST_F(SearchRunTest, PathsLongerThanTheLimitAreReportedAndSkipped) {
    if (root_.size() < 10 || root_.size() > 230) {
        GTEST_SKIP() << "the temporary folder's path does not leave room for this layout";
    }
    const std::size_t room = 259 - root_.size() - 1;  // characters left for one name
    const std::string fits = put("b" + std::string(room - 5, 'x') + ".txt");
    const std::string tooLong = root_ + "/c" + std::string(room - 4, 'x') + ".txt";
    write_file(tooLong, matchingLevel);
    const std::string after = put("d.txt");
    const std::string longFolder = folder("e" + std::string(room, 'y'));
    put(longFolder.substr(root_.size() + 1) + "/f.txt");
    ASSERT_EQ(fits.size(), 259u);
    ASSERT_EQ(tooLong.size(), 260u);
    searchOptions.HTML = 0;
    run();
    EXPECT_EQ(recorded.output, beginLine + room_report(fits) + roomRendering +
                                   "Error: path too long, skipped: \"" + tooLong.substr(0, 259) +
                                   "\"\r\n" + room_report(after) + roomRendering +
                                   "Error: path too long, skipped: \"" + longFolder.substr(0, 259) +
                                   "\"\r\n" + endLine);
    EXPECT_EQ(recorded.titles,
              std::vector<std::string>({"Boxhound - " + fits, "Boxhound - " + after, "Boxhound"}));
}

TEST_F(SearchRunTest, FirstMatchEndsTheRun) {
    const std::string first = put("A/a.txt", matchingLevel + "Title: a\r\n\r\n" + matchingLevel);
    put("A/b.txt");
    put("B/c.txt");
    searchOptions.FirstMatch = 1;
    searchOptions.HTML = 0;
    run();
    EXPECT_EQ(recorded.output,
              beginLine + room_report(first) + roomRendering + "Title: a\n" + endLine);
    EXPECT_EQ(recorded.titles, titles_for({"A", "A/a.txt"}));
    EXPECT_EQ(runControl.stop.load(), 0);
}

TEST_F(SearchRunTest, StopWhileAFileIsSearched) {
    const std::string first = put("A/x.txt", matchingLevel + "\r\n" + matchingLevel);
    put("A/y.txt");
    put("B/z.txt");
    searchOptions.HTML = 0;
    recorded.onOutput = [](const std::string& text) {
        if (text.find("(Level 1 in the file.)") != std::string::npos) {
            stop_search();
        }
    };
    run();
    // The report in hand is finished, and the stop line follows it whole; no further level,
    // file or folder is started.
    EXPECT_EQ(recorded.output, beginLine + room_report(first) + roomRendering + stopLine + endLine);
    EXPECT_EQ(recorded.titles, titles_for({"A", "A/x.txt"}));
    EXPECT_EQ(runControl.stop.load(), 0);
}

TEST_F(SearchRunTest, StopAfterTheWalkDoesNotCutTheNextRunShort) {
    const std::string path = put("a.txt");
    searchOptions.HTML = 0;
    recorded.onOutput = [](const std::string& text) {
        if (text == endLine) {
            stop_search();
        }
    };
    run();
    // Too late for this run: no stop line, least of all after the end line.
    EXPECT_EQ(recorded.output, beginLine + room_report(path) + roomRendering + endLine);
    EXPECT_EQ(runControl.stop.load(), 1);

    recorded.onOutput = nullptr;
    run();
    EXPECT_EQ(recorded.output, beginLine + room_report(path) + roomRendering + endLine);
    EXPECT_EQ(runControl.stop.load(), 0);
}

// A file that vanishes before it is opened is reported and passed over; a folder that vanishes
// before it is listed contributes nothing.
TEST_F(SearchRunTest, EntriesThatCannotBeReadArePassedOver) {
    const std::string vanishingFolder = folder("A");
    put("A/x.txt");
    const std::string vanishingFile = put("a.txt");
    const std::string kept = put("b.txt");
    searchOptions.HTML = 0;
    recorded.onTitle = [&](const std::string& title) {
        if (title == "Boxhound - " + vanishingFolder) {
            fs::remove_all(fs::u8path(vanishingFolder));
        }
        if (title == "Boxhound - " + vanishingFile) {
            fs::remove(fs::u8path(vanishingFile));
        }
    };
    run();
    EXPECT_EQ(recorded.output, beginLine +
                                   ("Error in opening input file \"" + vanishingFile + "\"\r\n") +
                                   room_report(kept) + roomRendering + endLine);
    EXPECT_EQ(recorded.titles, titles_for({"A", "a.txt", "b.txt"}));
    EXPECT_TRUE(recorded.messageBoxes.empty());
}

// A file that turns into a named pipe or a folder between the listing and the opening is
// reported as a file that cannot be opened: the run neither waits on the pipe nor reads the
// folder as an empty file.
TEST_F(SearchRunTest, FilesThatAreNoLongerPlainFilesAreReportedAndPassedOver) {
#ifndef _WIN32
    const std::string pipe = put("a.txt");
    const std::string folderNow = put("b.txt");
    const std::string kept = put("c.txt");
    searchOptions.HTML = 0;
    recorded.onTitle = [&](const std::string& title) {
        if (title == "Boxhound - " + pipe) {
            fs::remove(fs::u8path(pipe));
            ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        }
        if (title == "Boxhound - " + folderNow) {
            fs::remove(fs::u8path(folderNow));
            fs::create_directory(fs::u8path(folderNow));
        }
    };
    run();
    EXPECT_EQ(recorded.output, beginLine + ("Error in opening input file \"" + pipe + "\"\r\n") +
                                   ("Error in opening input file \"" + folderNow + "\"\r\n") +
                                   room_report(kept) + roomRendering + endLine);
#endif
}

// The run never searches a file it writes itself, its results file or the file its output goes
// to, whatever the name (another link to the results file too): it would find there again
// every match it wrote, without end.
TEST_F(SearchRunTest, FilesTheRunWritesAreNotSearched) {
    const std::string first = put("a.txt");
    const std::string results = put("results.txt", "");
    const std::string output = put("output.sok", "");
    const std::string alias = root_ + "/z.xsb";
    std::error_code linked;
    fs::create_hard_link(fs::u8path(results), fs::u8path(alias), linked);
    resultsPath_ = results;
    recorded.outputFile = output;
    run();
    EXPECT_EQ(recorded.output,
              beginLine + room_report(first) + roomRendering +
                  ("Not searched: this search writes to \"" + output + "\"\r\n") +
                  ("Not searched: this search writes to \"" + results + "\"\r\n") +
                  (linked ? "" : "Not searched: this search writes to \"" + alias + "\"\r\n") +
                  endLine);
    EXPECT_EQ(read_text_file(results).find("<p>(Level 1",
                                           read_text_file(results).find("<p>(Level 1") + 1),
              std::string::npos);
}

TEST_F(SearchRunTest, TabInALevelEndsTheRun) {
    const std::string bad = put("A/a.txt", "#####\r\n#@$.#\r\n#\t#\r\n");
    put("A/b.txt");
    put("B/c.txt");
    searchOptions.HTML = 0;
    run();
    EXPECT_EQ(recorded.output, beginLine +
                                   ("Error: tab character found on line 3 of file \"" + bad +
                                    "\"\r\nline => #\t#\n\r\n") +
                                   endLine);
    EXPECT_EQ(recorded.titles, titles_for({"A", "A/a.txt"}));
    EXPECT_EQ(recorded.messageBoxes.size(), 1u);
    EXPECT_EQ(runControl.stop.load(), 0);
}

TEST_F(SearchRunTest, LeftOverStopRequestIsClearedWhenARunBegins) {
    const std::string path = put("a.txt");
    searchOptions.HTML = 0;
    runControl.stop = 1;
    run();
    EXPECT_EQ(recorded.output, beginLine + room_report(path) + roomRendering + endLine);
}

}  // namespace
