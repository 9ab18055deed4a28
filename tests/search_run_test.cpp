// Tests of the search run: folder walk, file names, titles, results file, stopping.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <map>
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

bool is_collection_name(const std::string& path) {
    const std::string ending = path.size() >= 3 ? path.substr(path.size() - 3) : "";
    return ending == "txt" || ending == "xsb" || ending == "sok";
}

bool is_anything(const std::string&) { return true; }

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
        resultsPath_ = testRun.programFolder + "output.html";
    }

    // Writes `bytes` to `relative` below the root, making its folders.
    std::string put(const std::string& relative, const std::string& bytes = matchingLevel) {
        const std::string path = at(relative);
        fs::create_directories(fs::u8path(path).parent_path());
        write_file(path, bytes);
        return path;
    }
    // The path of `relative` below the root, as the walk makes it.
    std::string at(const std::string& relative) { return path_in(root_, relative); }
    std::string folder(const std::string& relative) {
        const std::string path = at(relative);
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
    // The entries below the root, as paths relative to it, in the order a walk meets them: depth
    // first, each folder's entries in the order the system lists them.
    std::vector<std::string> walk_order(const std::string& relative = "") {
        std::vector<FolderEntry> entries;
        list_folder(relative.empty() ? root_ : at(relative), entries);
        std::vector<std::string> order;
        for (const FolderEntry& entry : entries) {
            if (entry.name == "." || entry.name == "..") {
                continue;
            }
            const std::string path = relative.empty() ? entry.name : relative + "/" + entry.name;
            order.push_back(path);
            if (entry.isFolder) {
                const std::vector<std::string> inside = walk_order(path);
                order.insert(order.end(), inside.begin(), inside.end());
            }
        }
        return order;
    }
    // The entries of walk_order() that `wanted` keeps, up to and including the first that
    // `last` picks (all when none does).
    std::vector<std::string> walked(
        const std::function<bool(const std::string&)>& wanted,
        const std::function<bool(const std::string&)>& last = [](const std::string&) {
            return false;
        }) {
        std::vector<std::string> kept;
        for (const std::string& path : walk_order()) {
            if (wanted(path)) {
                kept.push_back(path);
                if (last(path)) {
                    break;
                }
            }
        }
        return kept;
    }
    std::vector<std::string> titles_for(const std::vector<std::string>& relatives) {
        std::vector<std::string> titles;
        for (const std::string& relative : relatives) {
            titles.push_back("Boxhound - " + at(relative));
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
    const std::vector<std::string> searched = walked([](const std::string& name) {
        for (const char* kept : {".h.txt", "a.txt", "b.xsb", "c.sok", "dtxt", "sok"}) {
            if (name == kept) {
                return true;
            }
        }
        return false;
    });
    ASSERT_EQ(searched.size(), 6u);
    EXPECT_EQ(recorded.titles, titles_for(searched));
    std::string expected = beginLine;
    for (const std::string& name : searched) {
        expected += room_report(at(name)) + roomRendering;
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
    // Folders are entered where they are listed, a folder named like a collection file too;
    // other files are passed over.
    const std::vector<std::string> entered =
        walked([](const std::string& path) { return path != "A/notes.md"; });
    ASSERT_EQ(entered.size(), 9u);
    EXPECT_EQ(recorded.titles, titles_for(entered));
    std::string expected = beginLine;
    for (const std::string& name : entered) {
        if (name != "A" && name != "A/sub" && name != "B" && name != "B/c.txt") {
            expected += room_report(at(name)) + roomRendering;
        }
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
    const std::string unwritable = testRun.programFolder + "missing/output.html";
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
    const std::string tooLong = at("c" + std::string(room - 4, 'x') + ".txt");
    write_file(tooLong, matchingLevel);
    const std::string after = put("d.txt");
    const std::string longFolder = folder("e" + std::string(room, 'y'));
    put(longFolder.substr(root_.size() + 1) + "/f.txt");
    ASSERT_EQ(fits.size(), 259u);
    ASSERT_EQ(tooLong.size(), 260u);
    searchOptions.HTML = 0;
    run();
    const std::map<std::string, std::string> shown = {
        {fits, room_report(fits) + roomRendering},
        {tooLong, "Error: path too long, skipped: \"" + tooLong.substr(0, 259) + "\"\r\n"},
        {after, room_report(after) + roomRendering},
        {longFolder, "Error: path too long, skipped: \"" + longFolder.substr(0, 259) + "\"\r\n"}};
    std::string expected = beginLine;
    std::vector<std::string> titles;
    for (const std::string& name :
         walked([](const std::string& path) { return path.find('/') == std::string::npos; })) {
        const std::string path = at(name);
        expected += shown.at(path);
        if (path == fits || path == after) {
            titles.push_back("Boxhound - " + path);
        }
    }
    titles.push_back("Boxhound");
    EXPECT_EQ(recorded.output, expected + endLine);
    EXPECT_EQ(recorded.titles, titles);
}

TEST_F(SearchRunTest, FirstMatchEndsTheRun) {
    for (const char* name : {"A/a.txt", "A/b.txt", "B/c.txt"}) {
        put(name, matchingLevel + "Title: a\r\n\r\n" + matchingLevel);
    }
    searchOptions.FirstMatch = 1;
    searchOptions.HTML = 0;
    run();
    // The first file the walk meets shows its first level, and nothing follows.
    const std::vector<std::string> met = walked(is_anything, is_collection_name);
    const std::string first = at(met.back());
    EXPECT_EQ(recorded.output,
              beginLine + room_report(first) + roomRendering + "Title: a\n" + endLine);
    EXPECT_EQ(recorded.titles, titles_for(met));
    EXPECT_EQ(runControl.stop.load(), 0);
}

TEST_F(SearchRunTest, StopWhileAFileIsSearched) {
    for (const char* name : {"A/x.txt", "A/y.txt", "B/z.txt"}) {
        put(name, matchingLevel + "\r\n" + matchingLevel);
    }
    searchOptions.HTML = 0;
    recorded.onOutput = [](const std::string& text) {
        if (text.find("(Level 1 in the file.)") != std::string::npos) {
            stop_search();
        }
    };
    run();
    // The report in hand is finished, and the stop line follows it whole; no further level,
    // file or folder is started.
    const std::vector<std::string> met = walked(is_anything, is_collection_name);
    const std::string first = at(met.back());
    EXPECT_EQ(recorded.output, beginLine + room_report(first) + roomRendering + stopLine + endLine);
    EXPECT_EQ(recorded.titles, titles_for(met));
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
    const std::vector<std::string> order = walk_order();
    run();
    const std::map<std::string, std::string> shown = {
        {vanishingFolder, ""},
        {vanishingFile, "Error in opening input file \"" + vanishingFile + "\"\r\n"},
        {kept, room_report(kept) + roomRendering}};
    std::string expected = beginLine;
    std::vector<std::string> entered;
    for (const std::string& name : order) {
        if (name.find('/') == std::string::npos) {
            expected += shown.at(at(name));
            entered.push_back(name);
        }
    }
    EXPECT_EQ(recorded.output, expected + endLine);
    EXPECT_EQ(recorded.titles, titles_for(entered));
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
    const std::vector<std::string> order = walk_order();
    run();
    const std::map<std::string, std::string> shown = {
        {pipe, "Error in opening input file \"" + pipe + "\"\r\n"},
        {folderNow, "Error in opening input file \"" + folderNow + "\"\r\n"},
        {kept, room_report(kept) + roomRendering}};
    std::string expected = beginLine;
    for (const std::string& name : order) {
        expected += shown.at(at(name));
    }
    EXPECT_EQ(recorded.output, expected + endLine);
#endif
}

// The run never searches a file it writes itself, its results file or the file its output goes
// to, whatever the name (another link to the results file too): it would find there again
// every match it wrote, without end.
TEST_F(SearchRunTest, FilesTheRunWritesAreNotSearched) {
    const std::string first = put("a.txt");
    const std::string results = put("results.txt", "");
    const std::string output = put("output.sok", "");
    const std::string alias = at("z.xsb");
    std::error_code linked;
    fs::create_hard_link(fs::u8path(results), fs::u8path(alias), linked);
    resultsPath_ = results;
    recorded.outputFile = output;
    run();
    std::map<std::string, std::string> shown = {
        {first, room_report(first) + roomRendering},
        {output, "Not searched: this search writes to \"" + output + "\"\r\n"},
        {results, "Not searched: this search writes to \"" + results + "\"\r\n"},
        {alias, "Not searched: this search writes to \"" + alias + "\"\r\n"}};
    if (linked) {
        // The link could not be made: z.xsb is not there at all.
        shown.erase(alias);
    }
    std::string expected = beginLine;
    for (const std::string& name : walk_order()) {
        expected += shown.at(at(name));
    }
    EXPECT_EQ(recorded.output, expected + endLine);
    EXPECT_EQ(read_text_file(results).find("<p>(Level 1",
                                           read_text_file(results).find("<p>(Level 1") + 1),
              std::string::npos);
}

TEST_F(SearchRunTest, TabInALevelEndsTheRun) {
    for (const char* name : {"A/a.txt", "A/b.txt", "B/c.txt"}) {
        put(name, "#####\r\n#@$.#\r\n#\t#\r\n");
    }
    searchOptions.HTML = 0;
    run();
    // The first file the walk meets ends the run.
    const std::vector<std::string> met = walked(is_anything, is_collection_name);
    const std::string bad = at(met.back());
    EXPECT_EQ(recorded.output, beginLine +
                                   ("Error: tab character found on line 3 of file \"" + bad +
                                    "\"\r\nline => #\t#\n\r\n") +
                                   endLine);
    EXPECT_EQ(recorded.titles, titles_for(met));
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
