// window_test.cpp: the window tests: the real boxhound.exe, worked through window messages by
// window_driver, against what the command-line program prints for the same search.
#include <windows.h>
// After windows.h, which they need:
#include <dlgs.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "shell/resource_ids.h"
#include "tests/window/window_driver.h"

namespace {

// The cases searched by both programs: cases.txt holds "name|pattern file|options" lines, with
// the command line's options, and BOXHOUND_EXPECTED/<name>.txt what the command line printed.

struct SearchCase {
    // Also names the case's work folder ("search-" plus the name) and its expected output file, so
    // two cases need different names.
    std::string name;
    std::string patternFile;
    // Relative to BOXHOUND_FIXTURES, as the pattern file is.
    std::string folder;
    std::vector<std::string> options;
};

// Splits each line at the bars into name, folder, pattern file and options, in that order. For
// example, "a|one|p.xsb|--no-html --match-percentage=75" gives folder "one", pattern file "p.xsb"
// and two options.
std::vector<SearchCase> search_cases() {
    std::vector<SearchCase> cases;
    std::istringstream in(read_file(setting("BOXHOUND_EXPECTED") + "\\cases.txt"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        SearchCase c;
        std::getline(fields, c.name, '|');
        std::getline(fields, c.folder, '|');
        std::getline(fields, c.patternFile, '|');
        // Read without a delimiter, so this takes the rest of the line; the words are then split
        // at whitespace, which also keeps a carriage return at the line's end out of the last
        // option.
        std::string options;
        std::getline(fields, options);
        std::istringstream words(options);
        for (std::string word; words >> word;) {
            c.options.push_back(word);
        }
        // Blank lines give an empty name and are dropped; as a case they would have neither a
        // folder to search nor an expected file.
        if (!c.name.empty()) {
            cases.push_back(c);
        }
    }
    return cases;
}

// Pairs an option with its checkbox. The key is stored bare, because both "--key" and "--no-key"
// are built from it.
struct CheckboxOption {
    const char* key;
    int id;
};
// An option of cases.txt that is neither listed here nor the match percentage fails the search
// test, so a new checkbox option needs its row here first.
constexpr CheckboxOption checkboxOptions[] = {
    {"add-wall", IDC_ADD_WALL},
    {"ignore-space", IDC_IGNORE_SPACE},
    {"ignore-invalid", IDC_IGNORE_INVALID},
    {"first-match", IDC_FIRST_MATCH},
    {"threshold", IDC_THRESHOLD},
    {"debug", IDC_DEBUG},
    {"html", IDC_HTML},
    {"lurd-match", IDC_LURD_MATCH},
    {"normalize", IDC_NORMALIZE},
};

}  // namespace

// Runs each case in a fresh copy of the program, so that options a case does not name stand at
// their start values and nothing carries over from the case before.
TEST(WindowTest, BeginSearchPrintsWhatTheCommandLinePrints) {
    const std::vector<SearchCase> cases = search_cases();
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(cases.empty());
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        // Declared before start, because a failed ASSERT returns from the test at once; the
        // destructor then still closes the program. It is destroyed before p, which it refers to.
        Closer closer{p};
        ASSERT_NO_FATAL_FAILURE(start(p, "search-" + c.name));
        set_text(p, IDC_SEARCH_PATH, setting("BOXHOUND_FIXTURES") + "\\" + c.folder);
        set_text(p, IDC_PATTERN, read_file(setting("BOXHOUND_FIXTURES") + "\\" + c.patternFile));
        // First pass: every option must be known before any control is touched. Otherwise a
        // misspelt option would be skipped silently and the case would search with the wrong
        // settings.
        for (const std::string& option : c.options) {
            bool known = option.rfind("--match-percentage=", 0) == 0;
            for (const CheckboxOption& box : checkboxOptions) {
                const std::string key = box.key;
                known = known || option == "--" + key || option == "--no-" + key;
            }
            ASSERT_TRUE(known) << "unknown option " << option;
        }
        for (const std::string& option : c.options) {
            if (option.rfind("--match-percentage=", 0) == 0) {
                // 19 is the length of "--match-percentage=", so atoi starts at the digits:
                // "--match-percentage=75" picks 75.
                pick_percentage(p, std::atoi(option.c_str() + 19));
            }
            for (const CheckboxOption& box : checkboxOptions) {
                const std::string key = box.key;
                // The table's key decides the box and the form decides the state: "--html" sets
                // the HTML box, "--no-html" clears it.
                if (option == "--" + key || option == "--no-" + key) {
                    set_checked(p, box.id, option == "--" + key);
                }
            }
        }
        click(p, IDC_BEGIN_SEARCH);
        ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
        const std::string expected =
            read_file(setting("BOXHOUND_EXPECTED") + "\\" + c.name + ".txt");
        // An exact comparison, file order included, unlike the smoke test's same_reports. A case
        // with several files passes only if both programs list them in the same order.
        EXPECT_EQ(with_unix_paths(pane(p)), expected);
        // The box is read back from the window instead of from the options, so the rule is also
        // checked for cases that leave HTML at its default.
        EXPECT_EQ(file_exists(p.folder + "\\output.html"), checked(p, IDC_HTML));
        // One case is enough for the picture. It must be taken here, while the window is still
        // open with its results.
        if (c.name == "solution") {
            const std::string shot = setting("BOXHOUND_ARTIFACTS") + "\\window.png";
            EXPECT_TRUE(save_screenshot(p.window, shot)) << shot;
        }
    }
}

// The whole program in one pass, for builds that run under an emulator where the full suite
// costs too much: it starts, searches the examples with the settings it starts with, shows what
// the command line prints (file by file: the examples have folders of several files), writes its
// results page, and ends cleanly on close, writing the searched folder to its settings file.
TEST(WindowSmokeTest, SearchesTheExamplesAndEndsCleanlyWithItsSettingsWritten) {
    const std::string folder = setting("BOXHOUND_FIXTURES") + "\\examples";
    // Lives outside the inner block because its folder is needed after the close: the block's end
    // runs Closer, and only then are the settings read.
    Program p;
    {
        Closer closer{p};
        ASSERT_NO_FATAL_FAILURE(start(p, "smoke"));
        set_text(p, IDC_SEARCH_PATH, folder);
        set_text(p, IDC_PATTERN,
                 read_file(setting("BOXHOUND_FIXTURES") + "\\patterns\\corridor.xsb"));
        click(p, IDC_BEGIN_SEARCH);
        ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
        const std::string shown = with_unix_paths(pane(p));
        EXPECT_TRUE(same_reports(shown, read_file(setting("BOXHOUND_EXPECTED") + "\\examples.txt")))
            << shown;
        EXPECT_TRUE(file_exists(p.folder + "\\output.html"));
    }
    const std::vector<std::string> lines = settings_lines(p);
    ASSERT_EQ(lines.size(), 2u);
    // The settings file ends its lines with CR LF and the lines are split at LF, so the carriage
    // return stays on each.
    EXPECT_EQ(lines[0], folder + "\r");
    EXPECT_EQ(lines[1].rfind("x=", 0), 0u) << lines[1];
}

// All cases share one running program, which also shows that an error leaves it usable for the
// next attempt. Each case sets the path, the pattern and Add Wall itself, so none depends on the
// one before.
TEST(WindowTest, BeginSearchErrorsShowTheirBoxAndStartNothing) {
    const std::string fixtures = setting("BOXHOUND_FIXTURES");
    const std::string folder = fixtures + "\\one";
    const std::string box = "#####\n#@$.#\n#####\n";
    struct Case {
        const char* name;
        std::string path;
        std::string pattern;
        bool addWall;
        std::string message;
        // Text the pane must contain after the error; empty means that the pane is checked only
        // for the absence of a begin line.
        std::string paneText;
    };
    // The size case uses 501 characters, one more than the limit. The two-row case needs Add Wall
    // off: with it on, even the single row "$." is accepted, as the end of this test shows.
    const Case cases[] = {
        {"no path", "", box, true, "Searching Path not specified.", ""},
        {"a file as path", fixtures + "\\patterns\\corridor.xsb", box, true,
         "Search Path not found.", ""},
        {"a missing folder", fixtures + "\\missing", box, true, "Search Path not found.", ""},
        {"no pattern", folder, "", true, "XSB or LURD Sokoban Pattern not found.", ""},
        {"two rows without walls added", folder, "$.\n$.\n", false,
         "A Sokoban Pattern should have at least 3 lines and 3 columns.", ""},
        {"a tab in a row", folder, "#\t#\n", true,
         "Invalid character found in the Sokoban Pattern.", ""},
        {"too large", folder, std::string(501, '#') + "\n", true,
         "The Sokoban Pattern is too large: at most 500 lines and 500 columns.", ""},
        {"impossible moves", folder, "lLR\n", true, "Invalid LURD move string.", "3"},
    };
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "errors"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the pane checks below could match text left by an earlier case.
        click(p, IDC_CLEAR_OUTPUT);
        set_checked(p, IDC_ADD_WALL, c.addWall);
        set_text(p, IDC_SEARCH_PATH, c.path);
        set_text(p, IDC_PATTERN, c.pattern);
        // The error box is modal, so a click that waits for its handling would not return before
        // the box is closed, and answer_box, which closes it, comes only afterwards.
        click_async(p, IDC_BEGIN_SEARCH);
        EXPECT_EQ(answer_box(p, "Error"), c.message);
        EXPECT_EQ(pane(p).find("Searching process begins."), std::string::npos);
        if (!c.paneText.empty()) {
            EXPECT_NE(pane(p).find(c.paneText), std::string::npos) << pane(p);
        }
        EXPECT_TRUE(idle(p));
    }
    // The program is still there and searches the next valid pattern.
    set_checked(p, IDC_ADD_WALL, true);
    // The path is still the valid folder of the last case. That case left no begin line in the
    // pane, so the count of one below belongs to this run.
    set_text(p, IDC_PATTERN, "$.\n");
    click(p, IDC_BEGIN_SEARCH);
    ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
    EXPECT_EQ(count_of(pane(p), "Searching process begins."), 1u);
}

// Follows one program through idle, running, stopped and closed. The states build on each other:
// the 75 picked at the start must survive the run and appear in the settings file at the end.
TEST(WindowTest, OptionsToggleWhenIdleAndHoldDuringARunThatStopSearchEnds) {
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "options"));
    // Defaults, as the list and the marks show them.
    EXPECT_EQ(selected_percentage(p), 100);
    const int boxes[] = {IDC_ADD_WALL,    IDC_IGNORE_SPACE, IDC_IGNORE_INVALID,
                         IDC_FIRST_MATCH, IDC_THRESHOLD,    IDC_DEBUG,
                         IDC_HTML,        IDC_LURD_MATCH,   IDC_NORMALIZE};
    // In the order of boxes above; both arrays and the two loops' count of 9 must change together.
    const bool defaults[] = {true, true, true, false, false, false, true, true, false};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(checked(p, boxes[i]), defaults[i]) << boxes[i];
        click(p, boxes[i]);
        EXPECT_EQ(checked(p, boxes[i]), !defaults[i]) << boxes[i];
    }
    pick_percentage(p, 75);
    EXPECT_EQ(selected_percentage(p), 75);
    // Back to the defaults, but HTML off and debug on, for the long run.
    for (int i = 0; i < 9; ++i) {
        // A second click on each box undoes the first, so all nine are at their defaults again;
        // the percentage stays at 75.
        click(p, boxes[i]);
    }
    set_checked(p, IDC_HTML, false);
    set_checked(p, IDC_DEBUG, true);

    set_text(p, IDC_SEARCH_PATH, setting("BOXHOUND_FIXTURES") + "\\long");
    set_text(p, IDC_PATTERN, "$.\n");
    click(p, IDC_BEGIN_SEARCH);
    // The checks that follow hold only during a run, so the title must first show that one has
    // started.
    ASSERT_TRUE(wait_until([&] { return !idle(p); }, startTimeoutMs)) << "no run started";
    // The debug report stands before the begin line.
    const std::string early = pane(p);
    // A begin line not yet in the pane gives npos, the largest value, so the comparison then holds
    // as long as the pane has a line end.
    EXPECT_LT(early.find("\r\n"), early.find("Searching process begins."));

    // During the run: checkboxes, the list and the buttons that change things do nothing.
    click(p, IDC_NORMALIZE);
    EXPECT_FALSE(checked(p, IDC_NORMALIZE));
    pick_percentage(p, 50);
    EXPECT_EQ(selected_percentage(p), 75);
    // Differs from the pattern the run started with, so the check below shows that Clear Pattern
    // left exactly this text alone.
    set_text(p, IDC_PATTERN, "#$.\n");
    click(p, IDC_CLEAR_PATTERN);
    EXPECT_EQ(text_of(item(p, IDC_PATTERN)), "#$.\n");
    click(p, IDC_BEGIN_SEARCH);  // a second Begin Search starts nothing

    click(p, IDC_STOP_SEARCH);
    ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
    const std::string text = pane(p);
    EXPECT_EQ(count_of(text, stopLine), 1u);
    EXPECT_EQ(count_of(text, "Searching process begins."), 1u);
    // The last end line must follow the stop line: a stopped run still reports its end.
    EXPECT_LT(text.find(stopLine), text.rfind(endLine));
    EXPECT_EQ(text.find("Error"), std::string::npos);

    // Stop Search with no run appends nothing; after the run the same click toggles again.
    click(p, IDC_STOP_SEARCH);
    EXPECT_EQ(pane(p), text);
    click(p, IDC_NORMALIZE);
    EXPECT_TRUE(checked(p, IDC_NORMALIZE));
    // Closed by hand because the settings are written on close. Closer calls close again at the
    // end of the test, so close has to cope with a program that has already ended.
    close(p);
    const std::vector<std::string> lines = settings_lines(p);
    ASSERT_EQ(lines.size(), 2u);
    // Normalize traces the clicks: 0 at the start, 0 again after two clicks, unchanged by the
    // click during the run, 1 after the click that followed it.
    EXPECT_NE(lines[1].find("AddWall=1,IgnoreSpace=1,IgnoreInvalid=1,FirstMatch=0,Threshold=0,"
                            "Debug=1,MatchPercentage=75,HTML=0,LurdMatch=1,Normalize=1"),
              std::string::npos)
        << lines[1];
}

TEST(WindowTest, LayoutFollowsTheWindowSize) {
    struct Case {
        int width, height;
        // Expected positions and sizes in client coordinates, whereas width and height are those
        // of the whole window.
        int column, listX, outputWidth, beginY, outputY, outputHeight, labelY, patternHeight;
    };
    // The rows at 740 and 741 stand on either side of a step: up to 740 the vertical places equal
    // those at 650, and from 741 they follow the height, with beginY at 741 - 200 = 541. In each
    // row outputY is 70 + patternHeight + 40 and labelY is outputY - 27. The third row also checks
    // shrinking after a larger size.
    const Case cases[] = {
        {600, 650, 420, 515, 380, 535, 310, 280, 283, 200},
        {900, 800, 720, 815, 680, 600, 390, 360, 363, 280},
        {600, 740, 420, 515, 380, 535, 310, 280, 283, 200},
        {600, 741, 420, 515, 380, 541, 361, 331, 334, 251},
    };
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "layout"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetWindowPos(p.window, nullptr, 20, 30, c.width, c.height, SWP_NOZORDER);
        // The result is ignored on purpose of the checks below: after a timeout they fail with the
        // actual numbers.
        wait_until([&] { return place(p, IDC_BEGIN_SEARCH).top == c.beginY; }, 10000);
        const RECT begin = place(p, IDC_BEGIN_SEARCH);
        EXPECT_EQ(begin.left, c.column);
        EXPECT_EQ(begin.top, c.beginY);
        EXPECT_EQ(place(p, IDC_NORMALIZE).left, c.column);
        EXPECT_EQ(place(p, IDC_PERCENTAGE).left, c.listX);
        const RECT output = place(p, IDC_OUTPUT);
        EXPECT_EQ(output.left, 10);
        EXPECT_EQ(output.top, c.outputY);
        EXPECT_EQ(output.right - output.left, c.outputWidth);
        EXPECT_EQ(output.bottom - output.top, c.outputHeight);
        EXPECT_EQ(place(p, IDC_OUTPUT_LABEL).top, c.labelY);
        const RECT pattern = place(p, IDC_PATTERN);
        EXPECT_EQ(pattern.top, 70);
        EXPECT_EQ(pattern.bottom - pattern.top, c.patternHeight);
    }
    close(p);
    const std::vector<std::string> lines = settings_lines(p);
    ASSERT_EQ(lines.size(), 2u);
    // The position and size of the last case, cut off before the options.
    EXPECT_EQ(lines[1].substr(0, lines[1].find(",AddWall")), "x=20,y=30,width=600,height=741");
}

// Starts the program twice under the same folder name: first without a settings file, then with a
// damaged one, checking both the window and the file written on close.
TEST(WindowTest, SettingsAreWrittenOnCloseAndReadAtStart) {
    const std::string fixtures = setting("BOXHOUND_FIXTURES");
    Program p;
    {
        Closer closer{p};
        ASSERT_NO_FATAL_FAILURE(start(p, "settings"));
        // First start: centred on the desktop.
        RECT desktop{};
        GetWindowRect(GetDesktopWindow(), &desktop);
        RECT r{};
        GetWindowRect(p.window, &r);
        // On a 1024 by 768 desktop, for example, the window stands at x = (1024 - 600) / 2 = 212
        // and y = (768 - 650) / 2 = 59.
        EXPECT_EQ(r.left, (desktop.right - 600) / 2);
        EXPECT_EQ(r.top, (desktop.bottom - 650) / 2);
        EXPECT_EQ(r.right - r.left, 600);
        // A folder typed but not searched is not kept.
        set_text(p, IDC_SEARCH_PATH, fixtures + "\\one");
    }
    std::vector<std::string> lines = settings_lines(p);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\r");
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(lines[1], "x=" + std::to_string((desktop.right - 600) / 2) +
                            ",y=" + std::to_string((desktop.bottom - 650) / 2) +
                            ",width=600,height=650,AddWall=1,IgnoreSpace=1,IgnoreInvalid=1,"
                            "FirstMatch=0,Threshold=0,Debug=0,MatchPercentage=100,HTML=1,"
                            "LurdMatch=1,Normalize=0\r");

    // A damaged line 2: the values before the damage are taken, the rest keep their defaults.
    const std::string folder = fixtures + "\\one";
    // Reading stops at "zz": AddWall=0 before it counts, IgnoreSpace keeps its default 1, and the
    // well-formed IgnoreInvalid=0 after it is not taken.
    const std::string damaged = folder +
                                "\r\nx=50,y=60,width=700,height=700,AddWall=0,Ignore"
                                "Space=zz,IgnoreInvalid=0\r\n";
    {
        Closer closer{p};
        ASSERT_NO_FATAL_FAILURE(start(p, "settings", "", &damaged));
        RECT r{};
        GetWindowRect(p.window, &r);
        EXPECT_EQ(r.left, 50);
        EXPECT_EQ(r.top, 60);
        EXPECT_EQ(r.right - r.left, 700);
        EXPECT_EQ(text_of(item(p, IDC_SEARCH_PATH)), folder);
        EXPECT_FALSE(checked(p, IDC_ADD_WALL));
        EXPECT_TRUE(checked(p, IDC_IGNORE_SPACE));
        EXPECT_TRUE(checked(p, IDC_IGNORE_INVALID));
        EXPECT_EQ(selected_percentage(p), 100);
    }
    lines = settings_lines(p);
    ASSERT_EQ(lines.size(), 2u);
    // A folder that came from the settings file is written back even though nothing was searched,
    // unlike the typed one above.
    EXPECT_EQ(lines[0], folder + "\r");
    // The damaged line is replaced by a complete one, with the defaults filled in for what could
    // not be read.
    EXPECT_EQ(lines[1],
              "x=50,y=60,width=700,height=700,AddWall=0,IgnoreSpace=1,"
              "IgnoreInvalid=1,FirstMatch=0,Threshold=0,Debug=0,MatchPercentage=100,"
              "HTML=1,LurdMatch=1,Normalize=0\r");
}

TEST(WindowTest, PatternFileNamedOnTheCommandLineIsLoaded) {
    // A quoted path; the file's LF line ends stay as they are.
    const std::string patternFile = setting("BOXHOUND_FIXTURES") + "\\patterns\\lf_only.xsb";
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "command-line", "\"" + patternFile + "\""));
    EXPECT_EQ(text_of(item(p, IDC_PATTERN)), read_file(patternFile));
}

TEST(WindowTest, ClearAndSaveOutput) {
    const std::string fixtures = setting("BOXHOUND_FIXTURES");
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "clear-save"));
    set_checked(p, IDC_HTML, false);
    set_text(p, IDC_SEARCH_PATH, fixtures + "\\one");
    set_text(p, IDC_PATTERN, read_file(fixtures + "\\patterns\\corridor.xsb"));
    click(p, IDC_BEGIN_SEARCH);
    ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
    const std::string shown = pane(p);

    // Save Output: the Save dialog takes a file name and writes the pane's text unchanged.
    const std::string saved = p.folder + "\\saved.txt";
    // The wait below takes the file's existence as a sign that saving worked, which a file left
    // from before would give too early.
    DeleteFileA(saved.c_str());
    click_async(p, IDC_SAVE_OUTPUT);
    HWND dialog = nullptr;
    ASSERT_TRUE(wait_until(
        [&] {
            for (HWND w : windows_of(p.process.dwProcessId)) {
                // The system's window class for dialog boxes. Message boxes have it too, so no
                // other box of the program may be open here.
                if (class_of(w) == "#32770") {
                    dialog = w;
                    return true;
                }
            }
            return false;
        },
        startTimeoutMs));
    // The file name field is a combo box (cmb13) in some forms of the Save dialog and a plain edit
    // field (edt1) in others.
    HWND name = GetDlgItem(dialog, cmb13);
    if (name == nullptr) {
        name = GetDlgItem(dialog, edt1);
    }
    ASSERT_NE(name, nullptr);
    // The system carries the text of WM_SETTEXT across processes. Sending, not posting, means that
    // the name is in place before OK is handled.
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(saved.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    // The dialog must be gone as well, since the main window is used again right after this.
    ASSERT_TRUE(
        wait_until([&] { return file_exists(saved) && !IsWindow(dialog); }, startTimeoutMs));
    EXPECT_EQ(read_file(saved), shown);

    click(p, IDC_CLEAR_OUTPUT);
    EXPECT_EQ(pane(p), "");
    click(p, IDC_CLEAR_PATTERN);
    EXPECT_EQ(text_of(item(p, IDC_PATTERN)), "");
    // The next text starts at the beginning of the cleared pane.
    click_async(p, IDC_BEGIN_SEARCH);
    EXPECT_EQ(answer_box(p, "Error"), "XSB or LURD Sokoban Pattern not found.");
    // rfind at position 0 tests for a prefix, so any text left in front of the message fails the
    // check.
    EXPECT_EQ(pane(p).rfind("\r\nCan't find LURD format", 0), 0u) << pane(p);
}

// Uses one program for two long runs, one interrupted by an error box and one by Stop Search, and
// compares the pane with the command line's output each time.
TEST(WindowTest, MoreThanAMegabyteReachesThePaneWholeAndInOrder) {
    const std::string fixtures = setting("BOXHOUND_FIXTURES");
    const std::string expectedDir = setting("BOXHOUND_EXPECTED");
    Program p;
    Closer closer{p};
    ASSERT_NO_FATAL_FAILURE(start(p, "large-output"));
    set_checked(p, IDC_HTML, false);
    set_text(p, IDC_PATTERN, "$.\n");

    // A run that ends on a tab in a level row: its box shows once the text before it, and only
    // that, is in the pane; then the run ends as the command line's does.
    const std::string expected = read_file(expectedDir + "\\big.txt");
    // Guards the test's purpose: a smaller fixture would pass without putting much text through
    // the pane.
    ASSERT_GE(expected.size(), 1000000u);
    // If the marker were missing, find would give npos and substr the whole text; the size check
    // on the next line catches that.
    const std::string beforeBox = expected.substr(0, expected.find("line => "));
    ASSERT_LT(beforeBox.size(), expected.size());
    set_text(p, IDC_SEARCH_PATH, fixtures + "\\big");
    click(p, IDC_BEGIN_SEARCH);
    // Only looks for the box and leaves it open, so that the pane can be read while the run is
    // held there.
    ASSERT_TRUE(wait_until([&] { return find_box(p, "Error") != nullptr; }, runTimeoutMs));
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both texts, over a
    // megabyte, on a failure.
    EXPECT_TRUE(with_unix_paths(pane(p)) == beforeBox) << "the box showed before its text";
    answer_box(p, "Error");
    ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
    EXPECT_TRUE(with_unix_paths(pane(p)) == expected) << "the pane differs from the command line";

    // A run stopped while its text is coming in: the pane keeps what it showed at the click, and
    // ends with the stop line and the end line after the last whole report of the run.
    click(p, IDC_CLEAR_OUTPUT);
    EXPECT_EQ(pane(p), "");
    set_text(p, IDC_SEARCH_PATH, fixtures + "\\long");
    click(p, IDC_BEGIN_SEARCH);
    // Polls the length alone, which spares copying the growing text at every look.
    ASSERT_TRUE(
        wait_until([&] { return text_length_of(item(p, IDC_OUTPUT)) > 200000; }, runTimeoutMs));
    const std::string beforeStop = pane(p);
    click(p, IDC_STOP_SEARCH);
    ASSERT_NO_FATAL_FAILURE(wait_for_end(p));
    const std::string stopped = pane(p);
    EXPECT_EQ(stopped.compare(0, beforeStop.size(), beforeStop), 0);
    const std::string tail = std::string(stopLine) + endLine;
    // Keeps the subtraction in the next line from wrapping below zero.
    ASSERT_GT(stopped.size(), tail.size());
    ASSERT_EQ(stopped.compare(stopped.size() - tail.size(), tail.size(), tail), 0);
    EXPECT_EQ(count_of(stopped, stopLine), 1u);
    // The tail is cut off first and the paths converted afterwards, so body.size() counts
    // characters as long.txt has them and can serve as an offset into it below.
    const std::string body = with_unix_paths(stopped.substr(0, stopped.size() - tail.size()));
    const std::string whole = read_file(expectedDir + "\\long.txt");
    EXPECT_TRUE(whole.compare(0, body.size(), body) == 0) << "the stopped run's text differs";
    const std::string nextReport = "\r\nmatchedCount";
    // What follows in the full output must be the start of another report, which shows that the
    // stopped text was not cut inside one.
    EXPECT_EQ(whole.compare(body.size(), nextReport.size(), nextReport), 0)
        << "not after a whole report";
}
