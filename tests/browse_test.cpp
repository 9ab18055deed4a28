// browse_test.cpp: the browsable results pages of boxhound (--browse), run as a separate program
// over small trees: every match on a page behind an index whose links and counts hold, every
// text escaped, the duplicate finder's overview, and the default pages left exactly as they were.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "testing/test_support.h"

namespace {

struct ProgramRun {
    std::string out;
    int status = -1;
};

// Runs a shell command line (boxhound is BOXHOUND); its standard output and exit status.
ProgramRun run(const std::string& command) {
    std::string line = command;
    for (std::size_t at; (at = line.find("BOXHOUND")) != std::string::npos;) {
        line.replace(at, 8, std::string("'") + BOXHOUND_PROGRAM + "'");
    }
    ProgramRun result;
    FILE* pipe = popen((line + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[65536];
    std::size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.append(buffer, count);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool exists(const std::string& path) { return std::fopen(path.c_str(), "r") != nullptr; }

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        count++;
    }
    return count;
}

// A level with a box, and one without.
const std::string boxLevel = "#####\n#@$.#\n#####\n";
const std::string emptyLevel = "#####\n#@  #\n#####\n";

std::string levels(int count, const std::string& level, const std::string& after = "") {
    std::string text;
    for (int i = 0; i < count; i++) {
        text += level + after + "\n";
    }
    return text;
}

}  // namespace

TEST(BrowseTest, EveryMatchIsOnAPageBehindAnIndexWhoseLinksAndCountsHold) {
    const std::string tree = make_temp_folder();
    write_file(tree + "/a.txt", levels(250, boxLevel));
    write_file(tree + "/b.txt", levels(3, emptyLevel));
    write_file(tree + "/c.txt",
               levels(30, boxLevel, "Title: <b>bold</b> & <img src=x onerror=alert(1)>\n"));
    const std::string out = make_temp_folder();
    // A page left by an earlier, longer run is taken away.
    ASSERT_EQ(
        run("mkdir -p " + out + "/found_files && touch " + out + "/found_files/page-7.html").status,
        0);
    const ProgramRun plain = run("BOXHOUND --no-html -p '$' " + tree);
    const ProgramRun browsed =
        run("BOXHOUND --browse -p '$' --results " + out + "/found.html " + tree);
    ASSERT_EQ(browsed.status, 0);
    // The pane is the same with or without the pages.
    EXPECT_EQ(browsed.out, plain.out);
    EXPECT_TRUE(exists(out + "/found_files/page-1.html"));
    EXPECT_TRUE(exists(out + "/found_files/page-2.html"));
    EXPECT_FALSE(exists(out + "/found_files/page-3.html"));
    EXPECT_FALSE(exists(out + "/found_files/page-7.html"));

    // Each file of the index links to a page that holds its heading, with the count the JSON
    // report gives.
    const std::string index = read_file(out + "/found.html");
    std::map<std::string, int> jsonCounts;
    std::istringstream lines(run("BOXHOUND --no-html --json -p '$' " + tree).out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json object = nlohmann::json::parse(line);
        if (object.value("type", "") == "match") {
            jsonCounts[object["file"].get<std::string>()]++;
        }
    }
    const std::regex row(
        "<tr><td><a href=\"found_files/(page-[0-9]+\\.html)#(f-[0-9]+)\">([^<]*)"
        "</a></td><td class=\"n\">([0-9]+)</td>");
    std::map<std::string, int> indexCounts;
    for (std::sregex_iterator it(index.begin(), index.end(), row), end; it != end; ++it) {
        const std::string page = read_file(out + "/found_files/" + (*it)[1].str());
        EXPECT_NE(page.find("<h2 id=\"" + (*it)[2].str() + "\">" + (*it)[3].str() + "</h2>"),
                  std::string::npos)
            << (*it)[0];
        indexCounts[(*it)[3].str()] = std::stoi((*it)[4].str());
    }
    EXPECT_EQ(indexCounts, jsonCounts);
    EXPECT_EQ(jsonCounts.size(), 2u);
    EXPECT_NE(index.find("Levels shown: 280, of which invalid: 0."), std::string::npos);

    // The second page goes on where the first ended, under the file's heading once more (the
    // files come in the order the folder lists them); the title is text on whichever page.
    const std::string first = read_file(out + "/found_files/page-1.html");
    const std::string second = read_file(out + "/found_files/page-2.html");
    EXPECT_NE(second.find("<h2>" + tree + "/a.txt (continued)</h2>"), std::string::npos);
    EXPECT_NE(second.find("id=\"m-201\""), std::string::npos);
    EXPECT_EQ(count_of(second, "<canvas class=\"lv\""), 80u);
    EXPECT_EQ(count_of(first + second,
                       "<p class=\"after\">Title: &lt;b&gt;bold&lt;/b&gt; &amp; "
                       "&lt;img src=x onerror=alert(1)&gt;</p>"),
              30u);
    EXPECT_EQ((first + second).find("<b>"), std::string::npos);
    EXPECT_EQ((first + second).find("<img"), std::string::npos);

    // A search that finds nothing says so, with its pattern, and leaves no page.
    const ProgramRun none =
        run("BOXHOUND --browse -p '$$$$' --results " + out + "/found.html " + tree + "/b.txt");
    EXPECT_EQ(none.status, 0);
    const std::string empty = read_file(out + "/found.html");
    EXPECT_NE(empty.find("No level matched."), std::string::npos);
    EXPECT_NE(empty.find("<pre>$$$$\n</pre>"), std::string::npos);
    EXPECT_FALSE(exists(out + "/found_files/page-1.html"));
}

// The pages' folder is named for the results page, linked with its name escaped; a folder that
// cannot be made is said as for the results page (the search itself went well); and --browse
// needs the page.
TEST(BrowseTest, PagesFolderIsNamedForTheIndexAndItsFailureIsSaid) {
    const std::string tree = make_temp_folder();
    write_file(tree + "/a.txt", levels(2, boxLevel));
    const std::string out = make_temp_folder();
    const ProgramRun odd =
        run("BOXHOUND --browse -p '$' --results '" + out + "/my #1 ?%.html' " + tree);
    EXPECT_EQ(odd.status, 0);
    EXPECT_TRUE(exists(out + "/my #1 ?%_files/page-1.html"));
    EXPECT_NE(
        read_file(out + "/my #1 ?%.html").find("href=\"my%20%231%20%3F%25_files/page-1.html#f-1\""),
        std::string::npos);
    // A level of hundreds of columns is drawn with smaller cells, never on a huge canvas.
    write_file(tree + "/wide.txt", std::string(300, '#') + "\n#@$." + std::string(295, ' ') +
                                       "#\n" + std::string(300, '#') + "\n");
    ASSERT_EQ(run("BOXHOUND --browse -p '$' --results " + out + "/wide.html " + tree).status, 0);
    EXPECT_NE(read_file(out + "/wide_files/page-1.html")
                  .find("<canvas class=\"lv\" width=\"1800\" height=\"18\" data-c=\"300\">"),
              std::string::npos);
    write_file(out + "/blocked_files", "a file where the folder would go\n");
    const ProgramRun blocked =
        run("BOXHOUND --browse -p '$' --results " + out + "/blocked.html " + tree);
    EXPECT_EQ(blocked.status, 0);
    EXPECT_NE(blocked.out.find("Error: cannot create results file \"" + out + "/blocked_files\""),
              std::string::npos)
        << blocked.out;
    EXPECT_EQ(read_file(out + "/blocked_files"), "a file where the folder would go\n");
    const ProgramRun refused = run("BOXHOUND --browse --no-html -p '$' " + tree);
    EXPECT_EQ(refused.status, 2);
}

// The duplicate finder's index has the contents by tier and the collections that share levels;
// a chain of many small near duplicates is kept apart from the groups.
TEST(BrowseTest, DuplicatesOverviewHasContentsOverlapsAndChainsApart) {
    const std::string tree = make_temp_folder();
    write_file(tree + "/one.txt", boxLevel + "\n" + emptyLevel + "\n");
    write_file(tree + "/two.txt", boxLevel + "\n" + emptyLevel + "\n");
    // Many small open rooms that differ only by where the box and the goal stand: most are
    // alike to most, and they link into one large group.
    std::string rooms;
    for (int box = 0; box < 28; box++) {
        for (int goal = 0; goal < 28; goal += 3) {
            if (box == goal || box == 27 || goal == 27) {
                continue;
            }
            std::string cells(28, ' ');
            cells[box] = '$';
            cells[goal] = '.';
            cells[27] = '@';
            rooms += "#########\n";
            for (int row = 0; row < 4; row++) {
                rooms += "#" + cells.substr(static_cast<std::size_t>(row) * 7, 7) + "#\n";
            }
            rooms += "#########\n\n";
        }
    }
    write_file(tree + "/rooms.txt", rooms);
    const std::string out = make_temp_folder();
    const ProgramRun text =
        run("BOXHOUND --dupes --similar=80 --browse --results " + out + "/d.html " + tree);
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("Collections that share levels (1 pairs"), std::string::npos)
        << text.out;
    EXPECT_TRUE(std::regex_search(text.out, std::regex("\n  [0-9]+ levels \\(tiers 1-4: 2 0 0 "
                                                       "[0-9]+\\): \"[^\"]*/(one|two)\\.txt\" and "
                                                       "\"[^\"]*/(one|two)\\.txt\"\n")))
        << text.out;
    std::smatch chains;
    ASSERT_TRUE(std::regex_search(text.out, chains,
                                  std::regex("chains kept apart [^:]*: ([0-9]+) groups")));
    EXPECT_GE(std::stoi(chains[1]), 1);
    const std::string index = read_file(out + "/d.html");
    EXPECT_NE(index.find("<h2>Contents</h2>"), std::string::npos);
    EXPECT_NE(index.find("chains of near duplicates, kept apart"), std::string::npos);
    EXPECT_NE(index.find("<h2>Collections that share levels</h2>"), std::string::npos);
    EXPECT_TRUE(exists(out + "/d_files/page-1.html"));
    // Without --browse the text report has no overview.
    const ProgramRun plain = run("BOXHOUND --dupes --similar=80 --no-html " + tree);
    EXPECT_EQ(plain.out.find("Overview"), std::string::npos);
}

// The default results pages are byte for byte those the program wrote before the browsable pages
// came: the window writes them, and other programs read them.
TEST(BrowseTest, DefaultPagesAreAsTheyWere) {
    const std::string out = make_temp_folder();
    const std::string examples = std::string(BOXHOUND_SOURCE) + "/examples";
    const std::string pages = std::string(BOXHOUND_SOURCE) + "/tests/page";
    struct Case {
        const char* arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"-f patterns/box_in_corridor.xsb --no-ignore-invalid", "default_search.html"},
        {"--mark --match-percentage=75 -f patterns/box_in_corridor.xsb", "default_marked.html"},
        {"--dupes --similar=80", "default_dupes.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun done = run("cd '" + examples + "' && BOXHOUND " + c.arguments +
                                    " --results " + out + "/page.html collections");
        EXPECT_EQ(read_file(out + "/page.html"), read_file(pages + "/" + c.expected));
    }
}
