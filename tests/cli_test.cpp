// cli_test.cpp: the boxhound command line, run as a separate program: its standard output is
// exactly the output pane's text, its exit status says how the run went.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/limits.h"
#include "base/options.h"
#include "cli/arguments.h"
#include "cli/results_location.h"
#include "cli/terminal_text.h"
#include "testing/test_support.h"

// Starts the built boxhound program as a child process, or calls a few of its parsing, path and
// escaping functions directly, and compares what comes back with exact text. A test usually writes
// small collections into fresh temporary folders, hands their paths to run_boxhound, and checks
// the ProgramRun it returns along with the pages or files the child wrote. Cases that need
// redirections, limits or timeouts go through a shell instead and read the output back from files,
// and run_on_terminal puts a pseudo-terminal in place of the pipes. The children inherit this
// process's environment, which the test of the documented examples changes for itself and for what
// runs after it.
extern char** environ;

namespace {

// What one run left behind. The status stays -1 until the child has been waited for. run_boxhound
// then stores the exit status, or 128 plus the signal number when a signal ended the child, while
// run_shell stores a plain 128 for that. run_shell discards standard error, so its err stays
// empty.
struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;
};

// Starts boxhound with `arguments` and the file actions given (which it destroys); 0 when it
// cannot start.
pid_t spawn_boxhound(const std::vector<std::string>& arguments,
                     posix_spawn_file_actions_t* actions) {
    // These strings own the bytes that argv will point to, so they must stay alive and unchanged
    // until posix_spawn has returned. The first is the program's path, which the child sees as its
    // own name.
    std::vector<std::string> words = {BOXHOUND_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        // posix_spawn takes pointers to writable characters, which c_str() would not give. The
        // string's own closing NUL ends each argument.
        argv.push_back(&word[0]);
    }
    // The argument array carries no length. This null pointer is how posix_spawn finds its end.
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns the error number itself instead of setting errno, so zero means the
    // child was started. Passing environ hands on the environment as it is now, with any setenv
    // made earlier in this process.
    const int failed =
        posix_spawn(&child, BOXHOUND_PROGRAM, actions, nullptr, argv.data(), environ);
    EXPECT_EQ(failed, 0);
    // The actions are released whether or not the child started, so a caller must neither destroy
    // them again nor reuse them after this call.
    posix_spawn_file_actions_destroy(actions);
    return failed == 0 ? child : 0;
}

// Runs boxhound with `arguments`, feeding `input` to its standard input. When `interruptAfter`
// is set, sends SIGINT once that much output has arrived. With `errOnTerminal`, standard error
// is a pseudo-terminal instead of a pipe.
ProgramRun run_boxhound(const std::vector<std::string>& arguments, const std::string& input = "",
                        std::size_t interruptAfter = 0, bool errOnTerminal = false) {
    // In each pair, element 0 is the end to read from and element 1 the end to write to. The child
    // gets in[0], out[1] and err[1], and the test keeps the other three.
    int in[2], out[2], err[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    if (errOnTerminal) {
        // The pseudo-terminal fills the same two places as a pipe would: err[0] is the controlling
        // side the test reads, err[1] the side the child writes to. O_NOCTTY keeps it from
        // becoming the controlling terminal of the test process.
        err[0] = posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(err[0], 0);
        // The other side cannot be opened until access to it has been granted and it has been
        // unlocked, so these two calls come before the open.
        EXPECT_EQ(grantpt(err[0]), 0);
        EXPECT_EQ(unlockpt(err[0]), 0);
        err[1] = open(ptsname(err[0]), O_RDWR | O_NOCTTY);
        EXPECT_GE(err[1], 0);
    } else {
        EXPECT_EQ(pipe(err), 0);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they are added. The three copies onto 0, 1
    // and 2 must come first, since the closes that follow remove the descriptors they are made
    // from.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // The child drops all the original descriptors, the test's ends included. If it kept in[1], it
    // would itself hold its standard input open, and reading to the end of that input would not
    // finish.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    const pid_t child = spawn_boxhound(arguments, &actions);
    // The test lets go of the child's ends once the child has its copies. An open out[1] or err[1]
    // here would keep the loop below from seeing the end of the output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    // The input is written in one go before any output is read. It therefore has to be short
    // enough for the pipe to take while the child may still be busy starting or writing.
    if (!input.empty()) {
        EXPECT_EQ(write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    }
    // Closing the write end is what gives the child the end of its standard input, also when the
    // input is empty.
    close(in[1]);

    ProgramRun run;
    bool interrupted = false;
    // Both streams are watched together. Reading one to its end before the other could leave the
    // child blocked on a full pipe that nobody empties.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    // Counts the streams still open. The loop ends when both have ended, and the child's exit is
    // collected only after that.
    int open = 2;
    while (open > 0) {
        // The timeout of -1 waits without limit until something arrives or a stream closes. An
        // entry whose descriptor is negative is ignored by poll and comes back with no events.
        poll(fds, 2, -1);
        for (pollfd& fd : fds) {
            if (fd.fd < 0 || fd.revents == 0) {
                continue;
            }
            char buffer[65536];
            const ssize_t count = read(fd.fd, buffer, sizeof buffer);
            // Zero is the end of a pipe. A negative count is taken as the end too, because reading
            // the controlling side of a pseudo-terminal fails on Linux once the other side has
            // been closed everywhere.
            if (count <= 0) {
                close(fd.fd);
                // Marking the entry with -1 takes it out of the later polls and also keeps it from
                // matching out[0] below, should the system hand out that number again.
                fd.fd = -1;
                open--;
                continue;
            }
            (fd.fd == out[0] ? run.out : run.err).append(buffer, static_cast<std::size_t>(count));
        }
        // Only standard output counts towards the limit, and the flag makes sure that one signal
        // is sent. Reading goes on afterwards, so the result includes what the program writes
        // while it winds down.
        if (interruptAfter > 0 && !interrupted && run.out.size() >= interruptAfter) {
            kill(child, SIGINT);
            interrupted = true;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A signal is turned into 128 plus its number, as a shell does it. A child ended by SIGINT (2)
    // would give 130, which no test can mistake for the exit statuses 0, 1 and 2.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

const std::string room = "Title line\n#####\n#@$.#\n#####\nTitle: Narrow\n";

// The objects of a JSON Lines report; a line that does not parse fails the test.
std::vector<nlohmann::json> json_lines(const std::string& text) {
    // An empty text gives an empty list. Callers that take back() or an index rely on the report
    // holding at least that many lines.
    std::vector<nlohmann::json> objects;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "the report ends inside a line";
        const std::string line = text.substr(start, end - start);
        // The false turns exceptions off: a malformed line yields a discarded value, which is no
        // object, so the next check fails with the line shown and the rest of the report is still
        // read.
        const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
        EXPECT_TRUE(object.is_object()) << line;
        objects.push_back(object);
        // A last line without a line end has already been recorded as a failure above. It is still
        // parsed, and then the start is moved to the end of the text so that the loop stops.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return objects;
}

// Each search starts one character after the last hit, so overlapping places count separately:
// "aa" is found twice in "aaa". The texts counted in these tests do not overlap themselves, so
// there it makes no difference.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        count++;
    }
    return count;
}

}  // namespace

// Runs the parser in this process on a table of command lines. An on/off key given bare becomes 1
// and its --no- form 0, while --match-percentage needs a number. Refused are an unknown key, a
// number too large for 32 bits, two pattern sources together, no pattern, and a folder that is
// absent or given twice.
TEST(CommandLineTest, OptionsTakeTheirSettingsKeys) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
        // A pointer to the one option the case looks at. Refused cases leave it null, so it may be
        // used only after checking ok.
        int32_t SearchOptions::*field;
        int32_t value;
    };
    const Case cases[] = {
        {{"-p", "#", "dir"}, true, &SearchOptions::AddWall, 1},
        {{"-p", "#", "--no-add-wall", "dir"}, true, &SearchOptions::AddWall, 0},
        {{"-p", "#", "--threshold", "dir"}, true, &SearchOptions::Threshold, 1},
        {{"-p", "#", "--debug=1", "dir"}, true, &SearchOptions::Debug, 1},
        {{"--match-percentage=75", "-p", "#", "dir"}, true, &SearchOptions::MatchPercentage, 75},
        {{"--match-percentage=1", "-p", "#", "dir"}, true, &SearchOptions::MatchPercentage, 1},
        {{"-p", "#", "--no-html", "--normalize", "dir"}, true, &SearchOptions::HTML, 0},
        {{"-p", "#", "--match-percentage", "dir"}, false, nullptr, 0},
        {{"-p", "#", "--match-percentage=x", "dir"}, false, nullptr, 0},
        {{"-p", "#", "--html=99999999999", "dir"}, false, nullptr, 0},
        {{"-p", "#", "--colour", "dir"}, false, nullptr, 0},
        {{"-p", "#", "-f", "file", "dir"}, false, nullptr, 0},
        {{"-p", "#"}, false, nullptr, 0},
        {{"dir"}, false, nullptr, 0},
        {{"-p", "#", "a", "b"}, false, nullptr, 0},
        {{"-p"}, false, nullptr, 0},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& word : c.words) {
            joined += word + " ";
        }
        SCOPED_TRACE(joined);
        // The words are copied so that argv can point to writable characters. The program's name
        // goes first, in the place where a real argv has it.
        std::vector<std::string> words = {"boxhound"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(&word[0]);
        }
        // A new CommandLine for each case starts from the defaults, so a value set by one case
        // cannot make the next one pass.
        CommandLine commandLine;
        std::string error;
        EXPECT_EQ(
            parse_command_line(static_cast<int>(argv.size()), argv.data(), commandLine, error),
            c.ok)
            << error;
        // The error text and the result must agree both ways: a refusal always comes with a
        // reason, and a success leaves the text empty.
        EXPECT_EQ(error.empty(), c.ok);
        if (c.ok) {
            EXPECT_EQ(commandLine.options.*c.field, c.value);
            EXPECT_EQ(commandLine.folder, "dir");
            EXPECT_EQ(commandLine.patternText, "#");
        }
    }
    // The parser leaves the options the window would hold alone.
    EXPECT_EQ(searchOptions.AddWall, 1);
}

// Numbers that parse but lie outside an option's range. The percentage is tried above, at zero and
// below zero, the on/off keys at 5 and -1. The run must end with status 2 and an empty standard
// output, which shows that the search had not begun.
TEST(CommandLineTest, OptionValuesOutOfRangeAreUsageErrors) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    struct Case {
        const char* word;
        const char* range;
    };
    const Case cases[] = {
        {"--match-percentage=150", "from 1 to 100"}, {"--match-percentage=0", "from 1 to 100"},
        {"--match-percentage=-5", "from 1 to 100"},  {"--html=5", "from 0 to 1"},
        {"--normalize=-1", "from 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const ProgramRun run = run_boxhound({"-p", "$.", "--debug", c.word, folder});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The text sought runs on to the opening quote of the refused value, so the range must be
        // named in full and be followed by what the user gave.
        EXPECT_NE(run.err.find(std::string("needs a whole number ") + c.range + ", not '"),
                  std::string::npos)
            << run.err;
    }
}

TEST(CommandLineTest, StandardOutputIsTheOutputPane) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    const std::string results = make_temp_folder() + "/page.html";
    const ProgramRun run = run_boxhound({"-p", "$.", "--results", results, folder});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              searchBeginsLine + pane_match_report(2, "100.00", 2, 4, folder + "/a.txt", 1) +
                  text_rendering({"#####", "#@$.#", "#####"}) + "Title: Narrow\n" + searchEndsLine);
    const std::string page = read_file(results);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with this prefix. The same test is used throughout these tests.
    EXPECT_EQ(page.rfind("<h1>Search Results</h1>\n\n<br><hr>\n", 0), 0u);
    EXPECT_NE(page.find("Title: Narrow\n<br>"), std::string::npos);
}

// The file has a title line and CR LF line ends, the standard input has neither, and both must
// lead to the same report. That is checked by comparing the two outputs as a whole.
TEST(CommandLineTest, PatternFileAndStandardInputGiveTheSameRun) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.xsb", room);
    write_file(folder + "/pattern", "my pattern\r\n$.\r\n");
    const ProgramRun fromFile = run_boxhound({"--no-html", "-f", folder + "/pattern", folder});
    // The length 12 has to be given because the text holds a NUL: four characters up to and
    // including it, then the eight of \"#ignored\". Without the length the string would end at the
    // NUL and the part to be ignored would not be sent.
    const ProgramRun fromInput =
        run_boxhound({"--no-html", "--pattern-file=-", folder}, std::string("$.\n\0#ignored", 12));
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_NE(fromFile.out.find("(Level 1 in the file.)"), std::string::npos);
    EXPECT_EQ(fromFile.out, fromInput.out);
}

// A pattern source that never ends, or is not a file at all, is refused or cut short at once
// instead of being read whole; a text larger than any pattern is refused with the reason.
TEST(CommandLineTest, EndlessOrStrangePatternFilesAreRefused) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    // Nobody writes to this pipe, so opening it for reading in the ordinary way would block. A
    // program that did so would be ended by the timeout and fail its case.
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    // One byte over the limit, the smallest text that must be refused for its size.
    write_file(folder + "/huge", std::string(maxPatternTextBytes + 1, '#'));
    // Exactly the limit before the NUL: two characters of pattern and the limit less two line
    // ends. The part after the NUL is as long again, so the case passes only if the size is
    // counted up to the NUL and not over the whole file.
    write_file(folder + "/largest", "$." + std::string(maxPatternTextBytes - 2, '\n') +
                                        std::string(1, '\0') +
                                        std::string(maxPatternTextBytes, '#'));
    // A little-endian byte order mark, after which each character is followed by a zero byte. The
    // zero bytes inside the characters must not be taken for the NUL that ends a pattern text.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("title\r\n$.\r\n")) {
        utf16 += std::string{c, '\0'};
    }
    // The four zero bytes make two whole UTF-16 NULs, and 2 MB of filler follow. The filler is
    // beyond the size limit, so the file is accepted only when reading ends at the NUL.
    write_file(folder + "/utf16", utf16 + std::string(4, '\0') + std::string(1 << 21, '#'));
    struct Case {
        const char* name;
        // The input is a piece of shell text, not a single argument, so a case can carry its own
        // quotes and redirection. An empty errStart fits any standard error.
        std::string input;
        int status;
        std::string errStart;
    };
    const std::string notRegular = " is not a regular file: give a file, or '-' for standard input";
    const Case cases[] = {
        {"/dev/zero", "-f /dev/zero", 2, "boxhound: the pattern file '/dev/zero'" + notRegular},
        {"/dev/urandom", "-f /dev/urandom", 2,
         "boxhound: the pattern file '/dev/urandom'" + notRegular},
        {"a named pipe", "-f '" + folder + "/pipe'", 2,
         "boxhound: the pattern file '" + folder + "/pipe'" + notRegular},
        {"a folder", "-f '" + folder + "'", 2,
         "boxhound: the pattern file '" + folder + "'" + notRegular},
        {"zeros on standard input", "-f - < /dev/zero", 2,
         "Error: XSB or LURD Sokoban Pattern not found."},
        {"random bytes on standard input", "-f - < /dev/urandom", 2, ""},
        {"too large", "-f '" + folder + "/huge'", 2,
         "boxhound: the pattern file '" + folder +
             "/huge' is larger than any pattern can be: a pattern text holds at most 1048576 "
             "bytes"},
        {"too large on standard input", "-f - < '" + folder + "/huge'", 2,
         "boxhound: standard input is larger than any pattern can be"},
        {"large but ended by a NUL", "-f '" + folder + "/largest'", 0, ""},
        {"UTF-16 ended by a NUL", "-f '" + folder + "/utf16'", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The timeout ends a run that keeps reading an endless source. The timeout command then
        // exits with 124, which none of the cases expects.
        const std::string command = "timeout 30 '" + std::string(BOXHOUND_PROGRAM) +
                                    "' --no-html " + c.input + " '" + folder + "' >" + folder +
                                    "/out 2>" + folder + "/err";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        const std::string err = read_file(folder + "/err");
        // The name is a plain C string, so one side is made a std::string. Comparing the two
        // pointers would compare addresses instead of text.
        if (c.name == std::string("random bytes on standard input")) {
            // Whatever the bytes say, the run ends: a usage error, a refused or a searched pattern.
            EXPECT_NE(WEXITSTATUS(status), 124) << err;
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), c.status) << err;
        EXPECT_EQ(err.rfind(c.errStart, 0), 0u) << err;
        if (c.status == 0) {
            // The UTF-16 case, the one whose name begins with U, must really find the level, which
            // shows that its text was decoded. The large file has only to bring the search to its
            // end.
            EXPECT_NE(
                read_file(folder + "/out")
                    .find(c.name[0] == 'U' ? "(Level 1 in the file.)" : "Searching process ends"),
                std::string::npos);
        }
    }
}

// Tells the two failure statuses apart: 2 for a command line, folder or pattern source that gives
// nothing to search for or in, 1 for a move string that was recognised but cannot be played. The
// pane's text is compared in full, the message on standard error by its beginning.
TEST(CommandLineTest, ExitStatusTellsHowItWent) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string errStart;
    };
    // The pane's record of the readers that were tried in turn. \"123\" is neither a drawn pattern
    // nor moves in any of the three notations, so all three messages appear before the error.
    const std::string notFound =
        "\r\nCan't find LURD format, trying to read Chinese LURD format...\r\n"
        "\r\nCan't find Chinese LURD format, trying to read arrow LURD format...\r\n"
        "\r\nCan't find arrow LURD format\r\n";
    const Case cases[] = {
        {"empty folder", {"-p", "#", ""}, 2, "", "Error: Searching Path not specified."},
        {"missing folder", {"-p", "#", folder + "/none"}, 2, "", "Error: Search Path not found."},
        {"no pattern",
         {"-p", "123", folder},
         2,
         notFound,
         "Error: XSB or LURD Sokoban Pattern not found."},
        {"refused move string",
         {"-p", "Rr", folder},
         1,
         std::string("1: invalid character sequence!  ") + ' ' + " at the map",
         "Error: Invalid LURD move string."},
        {"usage", {"--frobnicate", folder}, 2, "", "boxhound: unknown option"},
        {"unreadable pattern file", {"-f", folder + "/none", folder}, 2, "", "boxhound: cannot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = run_boxhound(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
    }
    // Help needs neither a pattern nor a folder and is a success, with its text on standard
    // output.
    const ProgramRun help = run_boxhound({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--match-percentage=N"), std::string::npos);
}

// The options a text names: words of small letters starting with one or two dashes after a
// space, a comma, a bracket or a quote ("--no-KEY" names none).
std::set<std::string> named_options(const std::string& text) {
    // The second group is the option with its dashes. The lookahead at the end refuses a name that
    // goes on: in \"--no-KEY\" the match can stop neither after \"no\", where a dash follows, nor
    // after \"n\", where a letter follows. It does not consume the next character, so the space
    // between two options still serves the second one. Being static, the expression is compiled
    // once.
    static const std::regex option("(^|[\\s,(\"])(--?[a-z](?:[a-z-]*[a-z])?)(?![A-Za-z-])");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it) {
        // The first group is only the character before the option. The set drops repeats, so an
        // option named several times in a text counts once.
        names.insert((*it)[2]);
    }
    return names;
}

// Holds the manual to the program in three ways: the same set of options as the help, the defaults
// of the option table, and the version line. A new option therefore needs both a help line and an
// item in the manual, or this test fails.
TEST(CommandLineTest, ManualPageDescribesTheOptionsOfTheHelp) {
    const ProgramRun help = run_boxhound({"--help"});
    const ProgramRun version = run_boxhound({"--version"});
    // The manual as plain words: roff's escaped dashes and font changes dropped.
    std::string manual = std::regex_replace(read_file(BOXHOUND_MANUAL), std::regex("\\\\-"), "-");
    manual = std::regex_replace(manual, std::regex("\\\\f[BIRP]"), "");
    // The head of each item of the OPTIONS section names its options.
    const std::size_t begin = manual.find("\n.SH OPTIONS\n");
    // The search starts one character further on, since the heading of the OPTIONS section begins
    // with the same text and would otherwise be found as its own end.
    const std::size_t end = manual.find("\n.SH ", begin + 1);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    std::string heads;
    // Each item starts with a .TP line. When no further item exists, find returns npos, the
    // largest value of its type, and the comparison with the end stops the loop.
    for (std::size_t item = manual.find("\n.TP\n", begin); item < end;
         item = manual.find("\n.TP\n", item + 1)) {
        // The mark \"\\n.TP\\n\" is five characters long, so the head line of the item starts
        // right after it. Only that line is collected: options mentioned in the running text of an
        // item do not count as described.
        const std::size_t head = item + 5;
        heads += manual.substr(head, manual.find('\n', head) - head) + "\n";
    }
    EXPECT_EQ(named_options(heads), named_options(help.out));
    // Two empty sets would be equal as well. The lower bound shows that the expression did find
    // the options in both texts.
    EXPECT_GE(named_options(help.out).size(), 16u) << help.out;
    // Each option of the table is described with the default the program starts with.
    for (const OptionSpec& option : optionTable) {
        SCOPED_TRACE(option.flag);
        // An option of the table must have its head in exactly this form, with the flag, an equals
        // sign and N.
        const std::size_t item = manual.find("\n.TP\n.BI --" + std::string(option.flag) + "= N\n");
        ASSERT_NE(item, std::string::npos);
        // The text is cut at the next item, so a default that belongs to another option cannot
        // satisfy the check. With no next item the length becomes huge and substr stops at the end
        // of the manual.
        const std::string text = manual.substr(item, manual.find("\n.TP\n", item + 1) - item);
        EXPECT_NE(text.find("(default " + std::to_string(option.defaultValue) + ")"),
                  std::string::npos)
            << text;
    }
    // The page names the version the program shows on its first line; the second names the
    // licence.
    ASSERT_EQ(version.out.rfind("boxhound ", 0), 0u);
    const std::string versionLine = version.out.substr(0, version.out.find('\n'));
    // The quotes are part of what is sought: the manual must hold the program's whole version line
    // as one quoted word.
    EXPECT_NE(manual.find("\"" + versionLine + "\""), std::string::npos);
    EXPECT_EQ(version.out.substr(versionLine.size()),
              "\nCopyright (c) 2026 The Boxhound developers; released under the MIT licence.\n");
}

// An example of the documentation: a command and the output shown under it.
struct DocumentedRun {
    // Held without the indentation and the \"$ \" in front, ready to be given to a shell. The
    // output lines have lost their four spaces of indentation too.
    std::string command;
    std::vector<std::string> output;
};

// The examples of the README: in its indented blocks, each line "$ COMMAND" and the lines under
// it, up to the next command or the end of the block.
std::vector<DocumentedRun> readme_examples(const std::string& text) {
    // Reads line by line with one piece of state, whether the line belongs to the output of the
    // last command. A command line opens a run, indented or empty lines extend it, and any other
    // line closes it.
    std::vector<DocumentedRun> runs;
    std::istringstream in(text);
    bool inRun = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("    $ ", 0) == 0) {
            // The four spaces, the dollar sign and the space after it make six characters, which
            // are cut off.
            runs.push_back({line.substr(6), {}});
            inRun = true;
        } else if (inRun && (line.empty() || line.rfind("    ", 0) == 0)) {
            // An empty line is kept, because the output of a command may contain one. At this
            // point it cannot be told from an empty line that merely closes the block.
            runs.back().output.push_back(line.empty() ? "" : line.substr(4));
        } else {
            inRun = false;
        }
        // Once a line outside the block has closed the run, the empty lines collected at its end
        // turn out to be spacing of the document and are dropped. While the run is open they stay.
        while (!inRun && !runs.empty() && !runs.back().output.empty() &&
               runs.back().output.back().empty()) {
            runs.back().output.pop_back();
        }
    }
    return runs;
}

// The examples of the manual page: the lines that begin with "boxhound " in its EXAMPLES, as a
// user types them.
std::vector<std::string> manual_examples(const std::string& page) {
    std::vector<std::string> commands;
    // The page must have an EXAMPLES section: without it find gives npos and substr throws.
    std::istringstream in(page.substr(page.find("\n.SH EXAMPLES")));
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("boxhound ", 0) == 0) {
            // In roff a typed dash is written \\- and a straight quote \\(aq. Both are turned back
            // into the characters that the shell needs to see.
            line = std::regex_replace(line, std::regex("\\\\-"), "-");
            line = std::regex_replace(line, std::regex("\\\\\\(aq"), "'");
            commands.push_back(line);
        }
    }
    return commands;
}

// Runs `command` with /bin/sh in `folder`; its standard output without CR, and its status.
ProgramRun run_shell(const std::string& folder, const std::string& command) {
    ProgramRun run;
    // The folder is put between single quotes, so its path may not contain one. When the cd fails,
    // the command is not run and the status tells of it.
    FILE* pipe = popen(("cd '" + folder + "' && " + command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return run;
    }
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, count);
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    // The pane ends its lines with CR LF, while the README shows plain lines. Without the CR the
    // two can be compared.
    run.out.erase(std::remove(run.out.begin(), run.out.end(), '\r'), run.out.end());
    return run;
}

// Every example of the README and the manual page runs as shown, with the program on the path
// as `boxhound`. The README's output is checked line for line, in any order (a folder's files
// come in the file system's order); where it shows "...", the lines shown must be there.
TEST(CommandLineTest, ExamplesOfTheReadmeAndTheManualRunAsShown) {
    const std::string home = make_temp_folder();
    const std::string bin = home + "/bin";
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    // The documented commands say just boxhound, so a link of that name leads to the program under
    // test.
    ASSERT_EQ(symlink(BOXHOUND_PROGRAM, (bin + "/boxhound").c_str()), 0);
    // --open shows the page with a program that does nothing here.
    write_file(bin + "/xdg-open", "#!/bin/sh\nexit 0\n");
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
    setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);
    // Whatever an example writes below the home folder lands in the temporary one. LC_ALL fixes
    // the language and the sort order of the shell's tools, so their output is the same on every
    // machine.
    setenv("HOME", home.c_str(), 1);
    setenv("LC_ALL", "C", 1);

    const std::vector<DocumentedRun> runs =
        readme_examples(read_file(std::string(BOXHOUND_SOURCES) + "/README.md"));
    // Guards against a change of the README's layout that would leave nothing to check and let the
    // test pass.
    ASSERT_GE(runs.size(), 5u);
    for (const DocumentedRun& documented : runs) {
        SCOPED_TRACE(documented.command);
        const ProgramRun run = run_shell(BOXHOUND_SOURCES, documented.command);
        EXPECT_EQ(run.status, 0);
        // An example shown without output is checked for its exit status alone.
        if (documented.output.empty()) {
            continue;
        }
        std::vector<std::string> shown;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            shown.push_back(line);
        }
        std::vector<std::string> expected;
        bool elided = false;
        for (const std::string& line : documented.output) {
            // The line \"...\" stands for output left out. One such line anywhere loosens the
            // comparison for the whole example, and it is not itself expected in the output.
            elided = elided || line == "...";
            if (line != "...") {
                expected.push_back(line);
            }
        }
        // Sorting both lists takes the order out of the comparison, and std::includes, used below,
        // requires sorted ranges.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        if (elided) {
            // includes respects repeats: a line the README shows twice must have been printed at
            // least twice. Lines that the README leaves out are allowed here, whereas the other
            // branch permits none.
            EXPECT_TRUE(std::includes(shown.begin(), shown.end(), expected.begin(), expected.end()))
                << run.out;
        } else {
            EXPECT_EQ(shown, expected) << run.out;
        }
    }

    const std::vector<std::string> manual = manual_examples(read_file(BOXHOUND_MANUAL));
    ASSERT_GE(manual.size(), 3u);
    for (const std::string& command : manual) {
        SCOPED_TRACE(command);
        // The manual's examples name their files relative to the examples folder, unlike those of
        // the README, which run from the top of the sources. Only their status is checked.
        EXPECT_EQ(run_shell(std::string(BOXHOUND_SOURCES) + "/examples", command).status, 0);
    }
}

// With standard error on a terminal the program adds a notice of where the page is.
// StandardOutputIsTheOutputPane runs the same search with a pipe there and expects standard error
// to be empty. Without a page there is nothing to tell, even on a terminal.
TEST(CommandLineTest, TerminalIsToldWhereTheResultsPageIs) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    const std::string results = make_temp_folder() + "/page.html";
    const ProgramRun onTerminal =
        run_boxhound({"-p", "$.", "--results", results, folder}, "", 0, true);
    EXPECT_EQ(onTerminal.status, 0);
    EXPECT_NE(onTerminal.err.find("Results page: " + results), std::string::npos) << onTerminal.err;
    const ProgramRun withoutPage = run_boxhound({"-p", "$.", "--no-html", folder}, "", 0, true);
    EXPECT_EQ(withoutPage.err.find("Results page"), std::string::npos) << withoutPage.err;
}

TEST(ResultsLocationTest, DefaultPageLiesBesideTheProgramOrInTheCache) {
    struct Case {
        bool besideProgram;
        // A null pointer stands for a variable that is not set, which is a different case from one
        // set to the empty text.
        const char* cacheHome;
        const char* home;
        const char* path;
    };
    // The folder of the program wins when the page may lie there. Otherwise the cache variable
    // counts only if it is an absolute path; unset, empty or relative, it gives way to .cache in
    // the home folder. A slash at the end of either folder is not doubled.
    const Case cases[] = {
        {true, "/cache", "/home/u", "/opt/bin/output.html"},
        {false, "/cache", "/home/u", "/cache/boxhound/output.html"},
        {false, "/cache/", "/home/u", "/cache/boxhound/output.html"},
        {false, nullptr, "/home/u", "/home/u/.cache/boxhound/output.html"},
        {false, "", "/home/u/", "/home/u/.cache/boxhound/output.html"},
        {false, "relative/cache", "/home/u", "/home/u/.cache/boxhound/output.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(choose_results_path("/opt/bin/", c.besideProgram, c.cacheHome, c.home), c.path);
    }
}

// The place is looked up anew for each call, so the test can add one file at a time and watch the
// answer change: nothing anywhere, then only the data folder, then both.
TEST(ResultsLocationTest, TilesLieBesideTheProgramOrInItsDataFolder) {
    const std::string prefix = make_temp_folder();
    const std::string bin = prefix + "/bin/";
    const std::string data = prefix + "/share/boxhound/";
    ASSERT_EQ(mkdir(bin.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((prefix + "/share").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
    // Neither here nor there: the program's folder, as before.
    EXPECT_EQ(tile_folder(bin, "p_wall.png"), bin);
    write_file(data + "p_wall.png", "tile");
    // Compared by reading the file through the returned folder and not by the text of the path,
    // which may be spelled in more than one way. The returned folder must end with a slash, as the
    // file name is simply appended.
    EXPECT_EQ(read_file(tile_folder(bin, "p_wall.png") + "p_wall.png"), "tile");
    EXPECT_NE(tile_folder(bin, "p_wall.png"), bin);
    write_file(bin + "p_wall.png", "beside");
    // With the tile in both places the one beside the program is preferred.
    EXPECT_EQ(tile_folder(bin, "p_wall.png"), bin);
}

// A results page that cannot be created or written is reported (one that cannot be written
// ends the run with status 1) and gets no tile pictures anywhere; a page that is written gets
// them beside it.
TEST(CommandLineTest, ResultsPageFailuresAreReportedAndTilesGoBesideThePageOnly) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    const std::string place = make_temp_folder();
    const std::string aFolder = place + "/folder";
    ASSERT_EQ(mkdir(aFolder.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((place + "/pipe.html").c_str(), 0600), 0);
    struct Case {
        std::string results;
        int status;
        std::string message;
        // The folder in which tiles would appear if they were copied in spite of the failure. It
        // is unused in the case that succeeds.
        std::string tilesFolder;
    };
    // /dev/full can be opened but refuses each write, so it fails late and gives status 1. The
    // folder, the named pipe and \"/\" cannot be created as a page, and there the search itself
    // still counts as successful. The good page has to come last: it puts tiles into the same
    // folder in which two earlier cases require that there are none.
    const Case cases[] = {
        {"/dev/full", 1, "Error: cannot write results file \"/dev/full\"\r\n", "/dev"},
        {aFolder, 0, "Error: cannot create results file \"" + aFolder + "\"\r\n", place},
        {place + "/pipe.html", 0,
         "Error: cannot create results file \"" + place + "/pipe.html\"\r\n", place},
        {"/", 0, "Error: cannot create results file \"/\"\r\n", "/"},
        {place + "/page.html", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.results);
        const ProgramRun run = run_boxhound({"-p", "$.", "--results", c.results, folder});
        EXPECT_EQ(run.status, c.status) << run.err;
        if (!c.message.empty()) {
            EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
            // Even with a failed page the pane is complete and ends with its usual closing line.
            EXPECT_EQ(run.out.substr(run.out.size() - searchEndsLine.size()), searchEndsLine);
            struct stat status;
            // A result other than zero means that no such file exists.
            EXPECT_NE(stat((c.tilesFolder + "/p_wall.png").c_str(), &status), 0);
        } else {
            // A PNG file starts with the byte 0x89 followed by the letters PNG, so the three
            // characters from position 1 are compared.
            EXPECT_EQ(read_file(place + "/p_wall.png").compare(1, 3, "PNG"), 0);
        }
    }
}

// An installed program writes its default pages in the user's cache folder: never through a
// link someone planted there (the page, or a tile picture it would copy), and not at all in a
// cache folder that others may write in (--results still works). --dupes writes its own page,
// with its tiles beside it.
TEST(CommandLineTest, CacheFolderIsTheUsersAloneAndLinksInItAreNotFollowed) {
    // An installed layout: the program in PREFIX/bin, its tiles in PREFIX/share/boxhound.
    const std::string prefix = make_temp_folder();
    const std::string data = prefix + "/share/boxhound/";
    // The program is copied and not linked, so that its own folder really is PREFIX/bin. No tiles
    // lie beside it there, which makes it use the data folder and write its pages to the cache.
    ASSERT_EQ(std::system(("mkdir -p '" + prefix + "/bin' '" + data + "' && cp '" +
                           BOXHOUND_PROGRAM + "' '" + prefix + "/bin/' && cp '" +
                           std::string(BOXHOUND_SOURCES) + "'/assets/tiles/*.png '" + data + "'")
                              .c_str()),
              0);
    const std::string program = prefix + "/bin/boxhound";
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    const std::string cache = make_temp_folder();
    const std::string pages = cache + "/boxhound";
    ASSERT_EQ(mkdir(pages.c_str(), 0700), 0);
    const std::string victim = make_temp_folder() + "/victim";
    write_file(victim, "keep me");
    // The default page's name is already taken by a link to another file. Writing through it would
    // destroy that file's text, which is compared after each run.
    ASSERT_EQ(symlink(victim.c_str(), (pages + "/output.html").c_str()), 0);
    const std::string planted = make_temp_folder() + "/planted.png";
    // This link leads to a file that does not exist. Copying the tile through it would create that
    // file, so its absence afterwards is the proof.
    ASSERT_EQ(symlink(planted.c_str(), (pages + "/p_wall.png").c_str()), 0);
    // Runs the installed copy with the cache variable set for that one command. Its output and
    // errors go beside the pages folder, not into it, so they do not disturb what is being tested
    // there.
    const auto run = [&](const std::string& arguments) {
        const std::string command = "XDG_CACHE_HOME='" + cache + "' '" + program + "' " +
                                    arguments + " '" + folder + "' >'" + cache + "/out' 2>'" +
                                    cache + "/err'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    // The refused page is reported in the pane but leaves the status at 0, as for any page that
    // cannot be created.
    EXPECT_EQ(run("-p '$.'"), 0);
    EXPECT_EQ(read_file(victim), "keep me");
    EXPECT_NE(read_file(cache + "/out")
                  .find("Error: cannot create results file \"" + pages + "/output.html\""),
              std::string::npos);
    struct stat status;
    // lstat looks at the name itself. A result other than zero means that nothing was created
    // where the link points.
    EXPECT_NE(lstat(planted.c_str(), &status), 0) << "a tile was written through the link";

    // The duplicate finder's page has a name of its own with no link in its way, so it is written,
    // and so is the floor tile. The wall tile's link is still there and must still not be
    // followed.
    EXPECT_EQ(run("--dupes"), 0);
    EXPECT_NE(read_file(pages + "/dupes.html").find("</body></html>"), std::string::npos);
    EXPECT_EQ(read_file(pages + "/p_floor.png").compare(1, 3, "PNG"), 0);
    EXPECT_EQ(read_file(victim), "keep me");
    EXPECT_NE(lstat(planted.c_str(), &status), 0);

    // From here anyone may write in the folder. That is a reason to stop with status 2, unlike the
    // single link above, which cost only the page.
    ASSERT_EQ(chmod(pages.c_str(), 0777), 0);
    EXPECT_EQ(run("-p '$.'"), 2);
    EXPECT_NE(read_file(cache + "/err").find("others may write in the folder \"" + pages + "\""),
              std::string::npos)
        << read_file(cache + "/err");
    // A page named by the user, and a run without a page, do not use the shared folder, so its
    // permissions no longer matter.
    EXPECT_EQ(run("-p '$.' --results '" + cache + "/mine.html'"), 0);
    EXPECT_EQ(run("-p '$.' --no-html"), 0);
    EXPECT_EQ(folder_trust_problem(pages, getuid()),
              "others may write in the folder \"" + pages + "\"");
    // A link is described as a link, before the question of who may write in it comes up. The path
    // here is the planted page, which serves as a ready-made link.
    EXPECT_EQ(folder_trust_problem(pages + "/output.html", getuid()),
              "the folder \"" + pages + "/output.html\" is a link");
}

// Every write to standard output that fails is said, with exit status 1, for the search and the
// duplicate finder, in text and in JSON; a reader that goes away is no failure. The duplicate
// finder's page is checked as the search's is.
TEST(CommandLineTest, FailedWritesAreSaid) {
    const std::string folder = make_temp_folder();
    // Two equal levels give the duplicate finder a group to report, so it has something to write
    // before the failure.
    write_file(folder + "/a.txt", room + "\n" + room);
    const std::string program = BOXHOUND_PROGRAM;
    // The second argument is shell text that says where standard output goes. The whole command is
    // wrapped for bash because PIPESTATUS is not part of plain sh. Inside the outer double quotes
    // the pattern '$.' survives, since a dollar sign before a dot names no variable.
    const auto run = [&](const std::string& arguments, const std::string& to) {
        const std::string command = "'" + program + "' " + arguments + " '" + folder + "' " + to +
                                    " 2>'" + folder + "/err'";
        const int status = std::system(("bash -c \"" + command + "\"").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    for (const char* arguments : {"--no-html -p '$.'", "--no-html --json -p '$.'",
                                  "--no-html --dupes", "--no-html --dupes --json"}) {
        SCOPED_TRACE(arguments);
        // /dev/full fails writes with \"no space left on device\". All four kinds of report must
        // notice it and end with 1 and the same message.
        EXPECT_EQ(run(arguments, ">/dev/full"), 1);
        EXPECT_EQ(read_file(folder + "/err"),
                  "boxhound: cannot write standard output: No space left on device\n");
        // head takes one byte and leaves. The status passed on is that of the program, the first
        // command of the pipe, not that of head. The backslash keeps the outer shell from filling
        // in PIPESTATUS before bash sees it.
        EXPECT_EQ(run(arguments, "| head -c 1 >/dev/null; exit \\${PIPESTATUS[0]}"), 0);
        EXPECT_EQ(read_file(folder + "/err"), "");
    }
    EXPECT_EQ(run("--dupes --results /dev/full", ">/dev/null"), 1);
    EXPECT_EQ(read_file(folder + "/err"), "Error: cannot write results file \"/dev/full\"\n");
}

// The duplicate finder keeps to its memory: the JSON report of a group of 300,000 copies of one
// level is written member by member (it took 0.8 GB held whole), in a 400 MB address space; and
// running out of memory anywhere is the program's own end, status 1 with its message, never an
// abort. (The address-space limit does not go with AddressSanitizer's shadow memory.)
TEST(CommandLine, DupesKeepsToItsMemoryAndEndsCleanlyWithoutIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers reserve far more address space than the limits set below, so the program
    // could not even start under them.
    GTEST_SKIP() << "a limit on the address space does not go with the sanitizers";
#endif
    const std::string folder = make_temp_folder();
    {
        // One copy takes 21 bytes: five rows of three characters with their line ends, and an
        // empty line. 300,000 copies make a file of 6.3 MB. The text is released at the end of
        // this block, before the program runs.
        const std::string level = "###\n#@#\n#$#\n#.#\n###\n\n";
        std::string copies;
        copies.reserve(level.size() * 300000);
        for (int i = 0; i < 300000; i++) {
            copies += level;
        }
        write_file(folder + "/copies.txt", copies);
    }
    // ulimit -v counts in kilobytes, so 400000 stands for about 400 MB and 40000 for about 40 MB.
    // It is set inside the inner bash and so binds only the program, not the test.
    const auto run = [&](const std::string& limit) {
        const std::string command = "bash -c \"ulimit -v " + limit + "; '" +
                                    std::string(BOXHOUND_PROGRAM) + "' --dupes --json --no-html '" +
                                    folder + "' >'" + folder + "/out' 2>'" + folder + "/err'\"";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("400000"), 0) << read_file(folder + "/err");
    const std::string out = read_file(folder + "/out");
    EXPECT_EQ(out.rfind("{\"group\":1,\"members\":[{", 0), 0u);
    // The first of the 300,000 levels is the original and the others count as duplicates: 299,999
    // in one group of tier 1.
    EXPECT_NE(out.find("\"duplicates\":299999,\"groups\":1,\"tier\":1"), std::string::npos);

    // With a tenth of the space the run cannot succeed. It must give status 1 and this one
    // message, whereas an abort would end the inner command by a signal.
    EXPECT_EQ(run("40000"), 1);
    EXPECT_EQ(read_file(folder + "/err"), "Error in allocating memory.\n");
}

// Ctrl-C stops the duplicate finder as it stops a search: the report ends after the group in
// hand with whole lines, says it was stopped, and the exit status is 0.
TEST(CommandLine, InterruptStopsTheDuplicateFinderBetweenGroups) {
    const std::string folder = make_temp_folder();
    std::string levels;
    // 20,000 different levels, each twice: as many groups.
    for (int box = 0; box < 200; box++) {
        for (int goal = 0; goal < 100; goal++) {
            // Two walls around two open rows, each with 20 cells between its walls. The remainder
            // by 20 keeps a column within those cells, and the 1 added to it steps over the left
            // wall.
            std::string rows[4] = {std::string(22, '#'), "#" + std::string(20, ' ') + "#",
                                   "#" + std::string(20, ' ') + "#", std::string(22, '#')};
            rows[1][1 + box % 20] = '$';
            rows[2][1 + goal % 20] = '.';
            // The player is set last, so it replaces a box or goal on the same cell. With box 25
            // and goal 7 the box is in row 1, column 6, the goal in row 2, column 8, and the
            // player in row 2, column 13, since 25 / 20 is odd and 32 leaves 12.
            rows[1 + (box / 20) % 2][1 + (goal + box) % 20] = '@';
            std::string level;
            for (const std::string& row : rows) {
                level += row + "\n";
            }
            // The same text goes in twice in a row, so each level has at least one exact copy and
            // belongs to a group.
            levels += level + "\n" + level + "\n";
        }
    }
    write_file(folder + "/levels.txt", levels);
    // The signal is sent after 100,000 bytes of report, when the program has read the levels and
    // is in the middle of writing its groups.
    const ProgramRun run = run_boxhound({"--dupes", "--no-html", folder}, "", 100000);
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(run.out.empty());
    // The report may stop between groups but not within a line.
    EXPECT_EQ(run.out.back(), '\n');
    const std::string stopped =
        "\nThe run was stopped: the report covers the levels read and grouped before.\nlevels "
        "read:";
    EXPECT_NE(run.out.find(stopped), std::string::npos) << run.out.substr(run.out.size() - 500);
    // An upper bound on the size, which is how the test tells a report that stopped from one that
    // ran to its end and merely added the message.
    EXPECT_LT(run.out.size(), 3000000u) << "the report was not cut short";
}

// Checks the escaping on its own, byte by byte. Line ends and tabs pass, other control characters
// become \\x and two hex digits, and text in other encodings must come through unharmed.
TEST(TerminalTextTest, ControlCharactersAreEscaped) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // A CR passes only before an LF. The bytes 0x80 to 0x9F are controls when they stand alone or
    // as the UTF-8 form C2 9B, but part of a letter within a whole sequence such as E4 B8 8A. C2
    // A0 is not a control, so it stays. A sequence cut short is kept unless its bytes fall in that
    // range: E4 B8 passes, while the 9B after E4 is escaped. The literals are split before \"31m\"
    // because a hex escape would take in those digits.
    const Case cases[] = {
        {"plain text\r\n", "plain text\r\n"},
        {"tab\tand LF\n", "tab\tand LF\n"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"lone CR\rback", "lone CR\\x0dback"},
        {"CR at the end\r", "CR at the end\\x0d"},
        {std::string("NUL\0", 4), "NUL\\x00"},
        {"DEL\x7f", "DEL\\x7f"},
        {"C1 in UTF-8 \xc2\x9b"
         "31m",
         "C1 in UTF-8 \\xc2\\x9b"
         "31m"},
        {"raw C1 \x9b"
         "31m",
         "raw C1 \\x9b"
         "31m"},
        {"UTF-8 \xc3\x9c \xe4\xb8\x8a \xf0\x9f\x98\x80 \xc2\xa0",
         "UTF-8 \xc3\x9c \xe4\xb8\x8a \xf0\x9f\x98\x80 \xc2\xa0"},
        {"GB2312 \xc9\xcf\xa1\xfc", "GB2312 \xc9\xcf\xa1\xfc"},
        {"cut \xe4\xb8", "cut \xe4\xb8"},
        {"cut before C1 \xe4\x9b", "cut before C1 \xe4\\x9b"},
    };
    for (const Case& c : cases) {
        // PrintToString shows the control characters as escapes, so a failing case does not send
        // them to the terminal on which the tests run.
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(escape_for_terminal(c.text), c.shown);
    }
}

// File names reach a terminal with their control characters escaped, in the report on
// standard output and in the message boxes on standard error; a pipe gets them byte for byte.
// Runs boxhound with standard output and standard error on one terminal (a pseudo-terminal in
// raw mode), and returns what it showed there, read as it was written.
std::string run_on_terminal(const std::vector<std::string>& arguments, int* status) {
    // One pseudo-terminal takes both streams, so the result also shows the order in which the
    // program wrote to them. That could not be seen with two separate pipes.
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(terminal, 0);
    EXPECT_EQ(grantpt(terminal), 0);
    EXPECT_EQ(unlockpt(terminal), 0);
    const int side = open(ptsname(terminal), O_RDWR | O_NOCTTY);
    EXPECT_GE(side, 0);
    termios raw;
    EXPECT_EQ(tcgetattr(side, &raw), 0);
    // In raw mode the terminal passes bytes on unchanged. Otherwise it would turn each line end
    // into CR LF, and the exact comparisons would see bytes that the program did not write. It is
    // set before the child starts, so that it holds from the first byte.
    cfmakeraw(&raw);
    EXPECT_EQ(tcsetattr(side, TCSANOW, &raw), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, side, 1);
    posix_spawn_file_actions_adddup2(&actions, side, 2);
    posix_spawn_file_actions_addclose(&actions, side);
    posix_spawn_file_actions_addclose(&actions, terminal);
    const pid_t child = spawn_boxhound(arguments, &actions);
    // With the test's copy closed, the child holds the last one. Its exit then makes the read
    // below fail or return 0, and either ends the loop.
    close(side);
    std::string shown;
    char buffer[4096];
    ssize_t count;
    while ((count = read(terminal, buffer, sizeof buffer)) > 0) {
        shown.append(buffer, static_cast<std::size_t>(count));
    }
    close(terminal);
    int waited = 0;
    waitpid(child, &waited, 0);
    *status = WIFEXITED(waited) ? WEXITSTATUS(waited) : 128 + WTERMSIG(waited);
    return shown;
}

TEST(CommandLineTest, FileNamesCannotDriveTheTerminal) {
    const std::string folder = make_temp_folder();
    // An escape sequence that would set the window's title, ended by a BEL, and one that would
    // switch the text to red, both inside an ordinary file name.
    const std::string name = "\x1b]0;owned\x07\x1b[31mred.txt";
    const std::string shownName = "\\x1b]0;owned\\x07\\x1b[31mred.txt";
    write_file(folder + "/" + name, room + "\n#####\n#@$.#\n#\t#\n");
    const std::vector<std::string> arguments = {"-p", "$.", "--no-html", folder};

    // Standard output and standard error on one terminal, read as it is written.
    int status = 0;
    // Both places where the name is shown reach this one text: the report on standard output and
    // the message on standard error.
    const std::string shown = run_on_terminal(arguments, &status);
    // The tab in a level row ends the run early.
    EXPECT_EQ(status, 1);
    EXPECT_NE(shown.find("\"" + folder + "/" + shownName + "\"\r\n(Level 1 in the file.)"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Error: tab character found on line 9 of file \"" + folder + "/" +
                         shownName + "\""),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("\x07"), std::string::npos) << shown;

    // Through pipes, the exact bytes.
    const ProgramRun piped = run_boxhound(arguments);
    // The comparison uses the raw name here: a program reading the pipe needs the real bytes to
    // open the file.
    EXPECT_NE(piped.out.find("\"" + folder + "/" + name + "\"\r\n(Level 1 in the file.)"),
              std::string::npos);
    EXPECT_NE(piped.err.find("of file \"" + folder + "/" + name + "\""), std::string::npos);

    // The duplicate finder's report and messages the same way.
    const std::string shownDupes = run_on_terminal({"--dupes", "--no-html", folder}, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(shownDupes.find("of file \"" + folder + "/" + shownName + "\""), std::string::npos)
        << shownDupes;
    EXPECT_EQ(shownDupes.find("\x07"), std::string::npos) << shownDupes;
    // Here the check is stricter than for the name alone: no escape character at all may reach the
    // terminal from this report.
    EXPECT_EQ(shownDupes.find("\x1b"), std::string::npos) << shownDupes;
}

// Of the whole folder only the regular file may be read. The linked file and folder lead to levels
// that would match, so following either would put a second name into the output.
TEST(CommandLineTest, LinksPipesAndDevicesAreNotSearched) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/real.txt", room);
    const std::string elsewhere = make_temp_folder();
    write_file(elsewhere + "/other.txt", room);
    ASSERT_EQ(symlink((elsewhere + "/other.txt").c_str(), (folder + "/link.txt").c_str()), 0);
    ASSERT_EQ(symlink(elsewhere.c_str(), (folder + "/linked_folder").c_str()), 0);
    // A link from the folder to itself. A walk that followed it would come back to the same place
    // again and again.
    ASSERT_EQ(symlink(folder.c_str(), (folder + "/loop").c_str()), 0);
    // A pipe with the ending of a collection file and no writer. A program that opened it for
    // reading would wait there.
    ASSERT_EQ(mkfifo((folder + "/pipe.txt").c_str(), 0600), 0);
    const ProgramRun run = run_boxhound({"-p", "$.", "--no-html", folder});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("/real.txt\""), std::string::npos);
    EXPECT_EQ(run.out.find("other.txt"), std::string::npos);
    EXPECT_EQ(run.out.find("link.txt"), std::string::npos);
    EXPECT_EQ(run.out.find("pipe.txt"), std::string::npos);
}

// A results page or a redirected standard output inside the searched tree, named like a
// collection file, is not searched while it is written (that would never end).
TEST(CommandLineTest, OwnOutputInsideTheTreeIsNotSearched) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    // The file size limit ends a run that would fill the disk.
    const std::string command = "ulimit -f 20000; timeout 30 '" + std::string(BOXHOUND_PROGRAM) +
                                "' -p '$.' --results '" + folder + "/page.xsb' '" + folder +
                                "' > '" + folder + "/out.txt'";
    // system returns 0 only if the shell ended normally with status 0, so a run stopped by the
    // timeout or by the size limit fails here.
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The folder is listed in the file system's order.
    const std::string out = read_file(folder + "/out.txt");
    // The report expected for the one real collection. The program's own output repeats the level
    // in drawn form, so reading that output as a collection would bring up further levels.
    const std::string report = pane_match_report(2, "100.00", 2, 4, folder + "/a.txt", 1);
    EXPECT_NE(out.find(report), std::string::npos) << out;
    // The search continues after the first place found, so this demands exactly one report of the
    // level.
    EXPECT_EQ(out.find(report, out.find(report) + 1), std::string::npos) << out;
    // Both files have the endings of collections and lie in the searched folder. For each the pane
    // must say why it was passed over, even for the one the shell opened as standard output.
    for (const char* name : {"/out.txt", "/page.xsb"}) {
        EXPECT_NE(out.find("Not searched: this search writes to \"" + folder + name + "\"\r\n"),
                  std::string::npos)
            << out;
    }
    EXPECT_EQ(out.substr(out.size() - searchEndsLine.size()), searchEndsLine);
}

// Hostile folders and pattern texts, made here: each run ends normally, in bounded time and
// memory, with its decided message. scripts/hostile.sh runs the same cases at full size.
TEST(CommandLineTest, HostileFilesEndWithTheirDecidedMessage) {
    const std::string root = make_temp_folder();
    const std::string level = "#####\n#@$.#\n#####\n";
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("Title: x\r\n#####\r\n#@$.#\r\n#####\r\n")) {
        utf16 += std::string{c, '\0'};
    }
    // The genuine signature is followed by bytes that run through all 256 values: the factor 131
    // is odd, so the remainders repeat only after 256 steps. The file therefore contains zeros,
    // line ends and control characters.
    std::string png = "\x89PNG\r\n\x1A\n";
    for (int i = 0; i < 4096; i++) {
        png += static_cast<char>((i * 131) % 256);
    }
    std::string tall = "#####\n";
    for (int i = 0; i < 600; i++) {
        tall += "#@$.#\n";
    }
    std::string deep = root + "/deep";
    for (int i = 0; i < 200; i++) {
        deep += "/d";
    }
    ASSERT_EQ(std::system(("mkdir -p '" + deep + "'").c_str()), 0);
    write_file(deep + "/l.txt", level);
    // The one-line file is streamed, never held: 64 MB here, 1 GB in the script.
    const std::string oneLine = make_temp_folder();
    {
        // The file is written from one piece of 1 MB, used 64 times, so the test itself does not
        // hold it either. With no line end in it, a reader that collects a whole line first would
        // need all 64 MB.
        const std::string piece(1 << 20, 'x');
        FILE* file = std::fopen((oneLine + "/big.txt").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        for (int i = 0; i < 64; i++) {
            ASSERT_EQ(std::fwrite(piece.data(), 1, piece.size(), file), piece.size());
        }
        std::fclose(file);
    }
    // A million moves, four times the limit of 249,999 that the message names.
    write_file(root + "/moves", std::string(1000000, 'r'));
    struct Case {
        const char* name;
        std::string file;  // the collection file made in a folder of its own, if any
        std::string content;
        std::string arguments;
        int status;
        std::string outPart;
    };
    // The names count the rows covered, not the moves. A run of moves down covers one row more
    // than it has moves, because the starting cell counts: 497 moves cover 498 rows, the most that
    // is accepted, and 498 moves cover 499.
    const std::string moves498(497, 'd'), moves499(498, 'd');
    // Where the begin line must be followed directly by an empty line, the case expects that no
    // level was reported in between. The tree and the big file have no collection of their own
    // here, and their arguments already name the folder to search.
    const Case cases[] = {
        {"UTF-16 collection", "levels.txt", utf16, "-p '$.'", 0, "(Level 1 in the file.)"},
        {"a PNG named levels.txt", "levels.txt", png, "-p '$.'", 0, searchBeginsLine + "\r\n"},
        {"a million empty lines", "lines.txt", std::string(1000000, '\n'), "-p '$.'", 0,
         searchBeginsLine + "\r\n"},
        {"a level of 600 rows", "l.txt", tall, "-p '$.'", 1,
         "Error: level longer than 500 rows on line 501 of file"},
        {"a row of 10,000 characters", "l.txt", std::string(10000, '#') + "\n", "-p '$.'", 1,
         "Error: level data line longer than MAX_LEVEL_SIZE (500) on line 1 of file"},
        {"a million-move string", "l.txt", level, "-f '" + root + "/moves'", 1,
         "LURD string is longer than 249999 moves.\r\n"},
        {"a move string spanning 498 rows", "l.txt", level, "-p " + moves498, 0, searchBeginsLine},
        {"a move string spanning 499 rows", "l.txt", level, "-p " + moves499, 1,
         "LURD string covers too large an area.\r\n"},
        {"a tree 200 folders deep", "", "", "-p '$.' '" + root + "/deep'", 0,
         "(Level 1 in the file.)"},
        {"64 MB of one line without a line end", "", "", "-p '$.' '" + oneLine + "'", 0,
         searchBeginsLine + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder;
        std::string arguments = c.arguments;
        // A case with a file gets a new folder holding just that file, so a report can come only
        // from it.
        if (!c.file.empty()) {
            folder = make_temp_folder();
            write_file(folder + "/" + c.file, c.content);
            arguments += " '" + folder + "'";
        }
        const std::string command = "timeout 60 '" + std::string(BOXHOUND_PROGRAM) +
                                    "' --no-html " + arguments + " >'" + root + "/out' 2>'" + root +
                                    "/err'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        const std::string out = read_file(root + "/out");
        EXPECT_EQ(WEXITSTATUS(status), c.status) << read_file(root + "/err");
        EXPECT_NE(out.find(c.outPart), std::string::npos) << out.substr(0, 2000);
        // Every run that started ends with its end line; only a refused move string starts none.
        if (c.outPart.find("LURD string") == std::string::npos) {
            // min keeps the subtraction from going below zero when the output is shorter than the
            // end line. The comparison then fails normally instead of throwing.
            EXPECT_EQ(out.substr(out.size() - std::min(out.size(), searchEndsLine.size())),
                      searchEndsLine);
        }
    }
#if !defined(__SANITIZE_ADDRESS__)
    // The peak is the largest of any child this process has waited for, those of earlier tests
    // included, and on Linux it is given in kilobytes. The bound of 48 MB is below the 64 MB of
    // the one-line file, so a program that held that line whole would exceed it.
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 48L * 1024) << "kilobytes at the peak of the largest run";
#endif
}

// A file that cannot be read is reported and passed over (a user who is not the superuser).
TEST(CommandLineTest, UnreadableFileIsReportedAndPassedOver) {
    // The superuser can read a file whatever its mode, so closing the file would have no effect
    // and the test would fail for the wrong reason.
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every file";
    }
    const std::string folder = make_temp_folder();
    write_file(folder + "/closed.txt", room);
    write_file(folder + "/open.txt", room);
    ASSERT_EQ(chmod((folder + "/closed.txt").c_str(), 0), 0);
    const ProgramRun run = run_boxhound({"-p", "$.", "--no-html", folder});
    EXPECT_EQ(run.status, 0);
    // The message belongs to the pane and not to standard error, and the status stays 0: one
    // unreadable file is no failure of the search.
    EXPECT_NE(run.out.find("Error in opening input file \"" + folder + "/closed.txt\"\r\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(folder + "/open.txt\""), std::string::npos) << run.out;
}

// A row error (a tab in a level row) ends the run: the pane says so as the window's does, the
// exit status is 1, standard error names the file and the line once, and the JSON report's end
// says why. With --keep-going only the level is passed over: the run goes on, lists it at its
// end, and still exits with 1.
TEST(CommandLineTest, RunCutShortByARowErrorIsNoSuccess) {
    const std::string folder = make_temp_folder();
    const std::string path = folder + "/a.txt";
    write_file(path, room + "\n#####\n#@\t$.#\n#####\nTitle: Bad\n\n" + room);
    // The same error is worded in two ways: the pane says \"of file\" and starts with \"Error:\",
    // while the closing message and the list of levels passed over use the shorter form.
    const std::string paneError = "Error: tab character found on line 8 of file \"" + path + "\"";
    const std::string rowError = "tab character found on line 8 of \"" + path + "\"";

    const ProgramRun cut = run_boxhound({"--no-html", "-p", "@$.", folder});
    EXPECT_EQ(cut.status, 1) << cut.err;
    EXPECT_NE(cut.out.find(paneError + "\r\nline => #@\t$.#\n\r\n"), std::string::npos) << cut.out;
    // The third level would match, so its absence proves that the search ended at the error.
    EXPECT_EQ(cut.out.find("(Level 3 in the file.)"), std::string::npos);
    EXPECT_EQ(cut.err.rfind(paneError + "\r\n", 0), 0u) << cut.err;
    // The pane's line already begins with \"Error:\", so the message on standard error must not
    // add the word a second time.
    EXPECT_EQ(cut.err.find("Error: Error:"), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find("boxhound: the search ended early: " + rowError), std::string::npos)
        << cut.err;

    const ProgramRun json = run_boxhound({"--json", "--no-html", "-p", "@$.", folder});
    EXPECT_EQ(json.status, 1);
    const nlohmann::json end = json_lines(json.out).back();
    EXPECT_EQ(end["complete"], false);
    EXPECT_EQ(end["reason"], "rowError");
    // The object is compared as a whole: a missing, extra or wrong member fails. The kind of error
    // is the short word \"tab\", not the sentence shown to people.
    EXPECT_EQ(end["rowError"], nlohmann::json({{"file", path}, {"line", 8}, {"error", "tab"}}));

    const ProgramRun going = run_boxhound({"--keep-going", "--no-html", "-p", "@$.", folder});
    // Going on does not make the run a success: a level was not searched, and the status says so.
    EXPECT_EQ(going.status, 1) << going.err;
    EXPECT_EQ(going.out.find(paneError), std::string::npos);
    EXPECT_NE(going.out.find("(Level 3 in the file.)"), std::string::npos) << going.out;
    // The level is counted although it could not be read, which is why the next one is still
    // number 3.
    const std::string passed =
        "level 2 (lines 7 to 9) of \"" + path + "\": tab character found on line 8";
    EXPECT_NE(going.out.find("\r\nPassed over (--keep-going): 1 level, 0 files\r\n" + passed +
                             "\r\n" + searchEndsLine),
              std::string::npos)
        << going.out;
    EXPECT_NE(going.err.find("boxhound: passed over " + passed + "\n"), std::string::npos)
        << going.err;
    const ProgramRun goingJson =
        run_boxhound({"--keep-going", "--json", "--no-html", "-p", "@$.", folder});
    const nlohmann::json goingEnd = json_lines(goingJson.out).back();
    // The first and the third level match, the second was passed over.
    EXPECT_EQ(goingEnd["matches"], 2);
    EXPECT_EQ(goingEnd["reason"], "passedOver");
    // A list even for a single level, with its first and last line as well as the line of the
    // error.
    EXPECT_EQ(goingEnd["passedOver"], nlohmann::json::array({{{"file", path},
                                                              {"level", 2},
                                                              {"firstLine", 7},
                                                              {"lastLine", 9},
                                                              {"line", 8},
                                                              {"error", "tab"}}}));

    // With nothing to pass over, --keep-going changes nothing.
    write_file(path, room);
    const ProgramRun plain = run_boxhound({"--no-html", "-p", "@$.", folder});
    const ProgramRun plainGoing = run_boxhound({"--keep-going", "--no-html", "-p", "@$.", folder});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plainGoing.status, 0);
    // The whole text is compared, so an empty \"Passed over\" section would fail as well.
    EXPECT_EQ(plainGoing.out, plain.out);
    EXPECT_EQ(plainGoing.err, plain.err);
}

// A move string that cannot be played: the pane's numbered message, which has no line end, then
// on standard error the refusal with the move and its place. On a terminal the message's line is
// ended first; through a pipe standard output keeps the pane's bytes.
TEST(CommandLineTest, RefusedMoveStringNamesTheMoveAndItsPlace) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    // Small letters are steps and capitals are pushes. The second move, a step to the left,
    // conflicts with what the later moves need, and the message names that move with its number
    // and letter.
    const std::string reason =
        "boxhound: the move string is refused: move 2 ('l') cannot be played: the player would "
        "come from a cell that the moves after it need for a box";
    const ProgramRun piped = run_boxhound({"-p", "lluRRdL", folder});
    EXPECT_EQ(piped.status, 1);
    // The message ends without a line end and the pipe must keep it so. The terminal run below
    // expects one, since the error would otherwise continue on the same line.
    EXPECT_EQ(piped.out, "3a: invalid character sequence!  $ at the map");
    EXPECT_EQ(piped.err, "Error: Invalid LURD move string.\n" + reason + "\n");
    int status = 0;
    const std::string shown = run_on_terminal({"-p", "lluRRdL", folder}, &status);
    EXPECT_EQ(status, 1);
    // The two streams are compared as one text, which fixes their order as well: the pane's
    // message first, then the refusal and its reason.
    EXPECT_EQ(shown,
              "3a: invalid character sequence!  $ at the map\nError: Invalid LURD move "
              "string.\n" +
                  reason + "\n");
}

// A collection file given where the folder goes is searched, whatever its name; the duplicate
// finder reads it too, and writes a page of its own (dupes.html), which it names on a terminal.
TEST(CommandLineTest, OneFileMayStandForTheFolderAndDupesHasAPageOfItsOwn) {
    const std::string folder = make_temp_folder();
    const std::string file = folder + "/LEVELS.TXT";
    // The second level is the first one mirrored. The pattern \"@$.\" is found there in another
    // orientation, and the duplicate finder puts the two together by their Unique-Id in tier 3,
    // not as equal texts.
    write_file(file, room + "\n#####\n#.$@#\n#####\n");
    const ProgramRun search = run_boxhound({"--no-html", "-p", "@$.", file});
    EXPECT_EQ(search.status, 0) << search.err;
    EXPECT_NE(search.out.find("\"" + file + "\"\r\n(Level 2 in the file.)"), std::string::npos)
        << search.out;
    EXPECT_EQ(run_boxhound({"--no-html", "-p", "@$.", folder + "/none.txt"}).status, 2);

    const ProgramRun dupes = run_boxhound({"--dupes", "--no-html", file});
    EXPECT_EQ(dupes.status, 0);
    EXPECT_NE(dupes.out.find("tier 3, the same Unique-Id, 2 levels"), std::string::npos)
        << dupes.out;
    const ProgramRun named = run_boxhound({"--dupes", file}, "", 0, true);
    // The path up to and including its last slash, so that the page's name can be appended
    // directly.
    const std::string programFolder =
        std::string(BOXHOUND_PROGRAM).substr(0, std::string(BOXHOUND_PROGRAM).rfind('/') + 1);
    EXPECT_NE(named.err.find("Results page: " + programFolder + "dupes.html"), std::string::npos)
        << named.err;
    // The rule for the folder is the same as for a search, and only the file name passed in
    // differs.
    EXPECT_EQ(choose_results_path("/opt/bin/", true, nullptr, "/home/u", dupesPageName),
              "/opt/bin/dupes.html");
    EXPECT_EQ(choose_results_path("/opt/bin/", false, nullptr, "/home/u", dupesPageName),
              "/home/u/.cache/boxhound/dupes.html");
}

TEST(CommandLineTest, InterruptStopsTheSearchThroughItsNormalEnd) {
    // Enough levels that the run is still going when the first output arrives.
    const std::string folder = make_temp_folder();
    std::string collection;
    // 400 levels in each of 200 files are 80,000 reports, far more than the pipe can hold. The
    // program therefore cannot have finished before the signal reaches it.
    for (int level = 0; level < 400; level++) {
        collection += "#######\n#@ $ .#\n#######\n\n";
    }
    for (int file = 0; file < 200; file++) {
        write_file(folder + "/c" + std::to_string(file) + ".txt", collection);
    }
    const std::string results = make_temp_folder() + "/page.html";
    // A limit of 1 sends the signal as soon as anything has arrived on standard output.
    const ProgramRun run = run_boxhound({"-p", "#", "--results", results, folder}, "", 1);
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string& stopLine = searchStoppedLine;
    const std::size_t stop = run.out.find(stopLine);
    ASSERT_NE(stop, std::string::npos);
    // The stop is announced once, although the search was deep in a folder with many files left.
    EXPECT_EQ(run.out.find(stopLine, stop + 1), std::string::npos);
    const std::string& endLine = searchEndsLine;
    ASSERT_GE(run.out.size(), endLine.size());
    EXPECT_EQ(run.out.substr(run.out.size() - endLine.size()), endLine);
    // The results page was closed whole: it ends with a complete level block.
    const std::string page = read_file(results);
    // The last 12 characters are those that close a level: a line end, the closing pre tag, a br
    // tag and a line end. A page cut off within a level would end differently.
    EXPECT_EQ(page.substr(page.size() - 12), "\n</pre><br>\n");
}

// The program writes far more than the ten bytes that head takes before it leaves. The status seen
// here is that of head, the last command of the pipe, so it is the empty error file that tells how
// the program took the closed pipe.
TEST(CommandLineTest, ClosedPipeEndsQuietly) {
    const std::string folder = make_temp_folder();
    std::string collection;
    for (int level = 0; level < 2000; level++) {
        collection += "#######\n#@ $ .#\n#######\n\n";
    }
    write_file(folder + "/c.txt", collection);
    const std::string command = std::string("'") + BOXHOUND_PROGRAM + "' -p '#' --no-html '" +
                                folder + "' 2>" + folder + "/err | head -c 10 > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(folder + "/err"), "");
}

TEST(CommandLineTest, JsonReportHasAnObjectForEachReportedLevel) {
    const std::string folder = make_temp_folder();
    // Three levels: a good one, one without a player, and a good one that is wider. The middle one
    // is reported as invalid only because the search asks for that.
    write_file(folder + "/a.txt", room + "\n#####\n# $.#\n#####\n\n######\n#@ $.#\n######\n");
    const std::string results = make_temp_folder() + "/page.html";
    const std::vector<std::string> search = {"-p",        "$.",    "--no-ignore-invalid",
                                             "--results", results, folder};
    const ProgramRun pane = run_boxhound(search);
    // The page is read now because the next run writes to the same file. The copy is needed below
    // to compare the page without marks to the one with them.
    const std::string page = read_file(results);
    std::vector<std::string> withJson = {"--json", "--mark"};
    withJson.insert(withJson.end(), search.begin(), search.end());
    const ProgramRun json = run_boxhound(withJson);
    EXPECT_EQ(json.status, pane.status);
    EXPECT_EQ(json.err, pane.err);

    const std::vector<nlohmann::json> objects = json_lines(json.out);
    // One object opens the report, three stand for the levels in the order of the file, and one
    // closes it.
    ASSERT_EQ(objects.size(), 5u) << json.out;
    EXPECT_EQ(objects[0]["type"], "search");
    EXPECT_EQ(objects[0]["pattern"], nlohmann::json::array({"$."}));
    EXPECT_EQ(objects[0]["options"]["IgnoreInvalid"], 0);
    EXPECT_EQ(objects[0]["mark"], true);
    EXPECT_EQ(objects[1]["type"], "match");
    EXPECT_EQ(objects[1]["file"], folder + "/a.txt");
    EXPECT_EQ(objects[1]["level"], 1);
    // The rows are given as text without line ends, and the lines after the level separately from
    // them.
    EXPECT_EQ(objects[1]["rows"], nlohmann::json::array({"#####", "#@$.#", "#####"}));
    EXPECT_EQ(objects[1]["lines"], nlohmann::json::array({"Title: Narrow"}));
    EXPECT_EQ(objects[1]["orientationName"], "as typed");
    // Counted from zero: the pattern's two cells lie in the second row, starting at the third
    // character of \"#@$.#\", so top is 1 and left is 2.
    EXPECT_EQ(objects[1]["window"],
              nlohmann::json::parse(R"({"top":1,"left":2,"rows":1,"cols":2,"patternTop":0,)"
                                    R"("patternLeft":0})"));
    EXPECT_EQ(objects[2]["type"], "invalid");
    EXPECT_EQ(objects[2]["reason"], "this level has no player.");
    EXPECT_EQ(objects[3]["type"], "match");
    // The invalid level is counted apart from the levels, so 2 and 1 make up the three of the
    // file.
    EXPECT_EQ(objects[4], nlohmann::json::parse(R"({"type":"end","files":1,"levels":2,)"
                                                R"("invalid":1,"matches":2,"stopped":false,)"
                                                R"("complete":true})"));
    EXPECT_EQ(count_of(pane.out, "We have a matched level"), 2u);

    // --mark marks the page and leaves the pane as it was.
    std::vector<std::string> withMark = {"--mark"};
    withMark.insert(withMark.end(), search.begin(), search.end());
    EXPECT_EQ(run_boxhound(withMark).out, pane.out);
    const std::string marked = read_file(results);
    EXPECT_EQ(page.find("mark-"), std::string::npos);
    EXPECT_NE(marked.find("<p class=\"mark-legend\">"), std::string::npos);
    // Two matched levels with the two cells of the pattern each, and one more such picture on the
    // page.
    EXPECT_EQ(count_of(marked, "<img class=\"mark-hit\""), 2u * 2u + 1u);
}

TEST(CommandLineTest, JsonReportKeepsErrorsOnStandardError) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    // A refused move string: the readers' reason, then the error.
    const ProgramRun refused = run_boxhound({"--json", "-p", "Rr", folder});
    EXPECT_EQ(refused.status, 1);
    // A refusal comes before the search begins, so not even the opening object is written and a
    // reader of the JSON gets nothing.
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "1: invalid character sequence!    at the map\nError: Invalid LURD move string.\n"
              "boxhound: the move string is refused: move 1 ('R') cannot be played: it would "
              "push a box from a cell that the moves after it leave without one\n");
    // An error line of the run goes to standard error; standard output stays JSON.
    const std::string results = folder + "/no such folder/page.html";
    const ProgramRun run = run_boxhound({"--json", "-p", "$.", "--results", results, folder});
    EXPECT_EQ(run.status, 0);
    // In a plain run this line belongs to the pane. Here it moves to standard error and ends with
    // a single LF, so each line of standard output can still be parsed as JSON.
    EXPECT_EQ(run.err, "Error: cannot create results file \"" + results + "\"\n");
    const std::vector<nlohmann::json> objects = json_lines(run.out);
    // The opening object, one match and the end: the failed page leaves no trace among them.
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[1]["matchedCount"], 2);

    const ProgramRun help = run_boxhound({"--help"});
    EXPECT_NE(help.out.find("--mark"), std::string::npos);
    EXPECT_NE(help.out.find("--json"), std::string::npos);
}

// The duplicate finder needs a folder and refuses a pattern. The degree of likeness may be 1 to
// 99, in either way of writing a value, and is refused without --dupes. JSON goes with both kinds
// of run.
TEST(CommandLine, DupesTakesNoPattern) {
    struct Case {
        std::vector<std::string> words;
        bool ok;
        // 0 means that near duplicates are not sought. In a refused case the value is not looked
        // at.
        int32_t similar;
        bool json;
    };
    const Case cases[] = {
        {{"--dupes", "dir"}, true, 0, false},
        {{"--dupes", "--similar=95", "--json", "dir"}, true, 95, true},
        {{"--similar", "1", "--dupes", "dir"}, true, 1, false},
        {{"--dupes", "-p", "#", "dir"}, false, 0, false},
        {{"--dupes"}, false, 0, false},
        {{"--dupes", "--similar=0", "dir"}, false, 0, false},
        {{"--dupes", "--similar=100", "dir"}, false, 0, false},
        {{"--dupes", "--similar=x", "dir"}, false, 0, false},
        {{"--similar=90", "-p", "#", "dir"}, false, 0, false},
        {{"--json", "-p", "#", "dir"}, true, 0, true},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& word : c.words) {
            joined += word + " ";
        }
        SCOPED_TRACE(joined);
        std::vector<std::string> words = {"boxhound"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(&word[0]);
        }
        CommandLine commandLine;
        std::string error;
        EXPECT_EQ(
            parse_command_line(static_cast<int>(argv.size()), argv.data(), commandLine, error),
            c.ok)
            << error;
        if (c.ok) {
            // --json alone is a search's JSON report.
            EXPECT_EQ(commandLine.dupes, std::find(c.words.begin(), c.words.end(),
                                                   std::string("--dupes")) != c.words.end());
            EXPECT_EQ(commandLine.similar, c.similar);
            EXPECT_EQ(commandLine.json, c.json);
            EXPECT_EQ(commandLine.folder, "dir");
        }
    }
}

TEST(CommandLine, DupesReportsTheGroupsAndHowTheWalkEnded) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    // The same level as in a.txt, but with CR LF line ends and no texts around it. It must still
    // count as the same text, tier 1.
    write_file(folder + "/b.xsb", "#####\r\n#@$.#\r\n#####\r\n");
    const std::string results = make_temp_folder() + "/page.html";
    const ProgramRun run = run_boxhound({"--dupes", "--results", results, folder});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind("Group 1: tier 1, the same text, 2 levels\n", 0), 0u);
    // The last line of the report is compared to its end, so nothing may follow the counts. Two
    // equal levels make one group with one duplicate, and tier 4 is not sought without --similar.
    EXPECT_EQ(run.out.substr(run.out.rfind("levels read")),
              "levels read: 2, invalid left out: 0; tier 1: groups 1, duplicates 1; tier 2: "
              "groups 0, duplicates 0; tier 3: groups 0, duplicates 0; tier 4: not sought\n");
    EXPECT_NE(read_file(results).find("<h2 id=\"group1\">"), std::string::npos);

    const ProgramRun json =
        run_boxhound({"--dupes", "--json", "--no-html", "--similar=50", folder});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(json.out.rfind("{\"group\":1,\"members\":[", 0), 0u) << json.out;
    EXPECT_NE(json.out.find("\n{\"summary\":{"), std::string::npos);

    write_file(folder + "/c.sok", "#####\n#@\t.#\n#####\n");
    const ProgramRun stopped = run_boxhound({"--dupes", "--no-html", folder});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.err.rfind("Error: tab character found on line 2 of file", 0), 0u);
    EXPECT_NE(stopped.out.find("The walk ended early. Error: tab character found on line 2"),
              std::string::npos);

    // A folder that does not exist is found out before anything is written, so standard output is
    // empty and the status is 2.
    const ProgramRun missing = run_boxhound({"--dupes", folder + "/none"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "Error: folder not found: \"" + folder + "/none\"\n");
}

TEST(CommandLineTest, LibraryReportsEachLevelOnceWithItsPatternsAndCountsThem) {
    const std::string library = make_temp_folder();
    // The second file in order of name is written first, so the order of the patterns cannot come
    // from the order in which the files were made. The line with the semicolon is a comment.
    write_file(library + "/b.txt", "; corners\nPattern: corner\n##\n#$\n");
    // One file may hold several patterns, and the word that starts one may be written with a small
    // letter.
    write_file(library + "/a.xsb", "Pattern: goal beside box\n$.\n\npattern: player\n@\n");
    // Neither of the two endings that a library folder is read for. Its content would be no valid
    // pattern, so reading it would show.
    write_file(library + "/notes.md", "Pattern: not read\n~\n");
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room + "\n#####\n#$@.#\n#####\nTitle: Cornered\n");

    const ProgramRun pane = run_boxhound({"--no-html", "--library", library, folder});
    EXPECT_EQ(pane.status, 0) << pane.err;
    EXPECT_EQ(pane.err, "");
    // The level that holds two patterns is reported once, with both names in the order of the
    // library.
    EXPECT_NE(pane.out.find("Patterns found: goal beside box, player\r\nWe have a matched level "
                            "from line number 2 to 4"),
              std::string::npos)
        << pane.out;
    EXPECT_NE(pane.out.find("goal beside box: matchedCount = 2, Matched 100.00%, as typed\r\n"),
              std::string::npos);
    EXPECT_NE(pane.out.find("Patterns found: player, corner\r\n"), std::string::npos);
    // The counts stand for levels, not for places: the player is in both levels of the one file,
    // which gives 2 and 1.
    EXPECT_NE(pane.out.find("Pattern counts:\r\n  levels   files  pattern\r\n"
                            "       1       1  goal beside box\r\n"
                            "       2       1  player\r\n"
                            "       1       1  corner\r\n"),
              std::string::npos)
        << pane.out;
    EXPECT_EQ(count_of(pane.out, "We have a matched level"), 2u);

    const ProgramRun json = run_boxhound({"--json", "--no-html", "--library", library, folder});
    EXPECT_EQ(json.status, 0);
    const std::vector<nlohmann::json> objects = json_lines(json.out);
    // One opening object, four matches, three counts and the end. The matches are four and not two
    // because in JSON each pattern found in a level has an object of its own.
    ASSERT_EQ(objects.size(), 9u) << json.out;
    EXPECT_EQ(objects[0]["library"],
              nlohmann::json::array({"goal beside box", "player", "corner"}));
    EXPECT_TRUE(objects[0]["pattern"].is_null());
    std::vector<std::pair<std::string, int>> hits;
    for (const nlohmann::json& object : objects) {
        if (object["type"] == "match") {
            hits.push_back({object["pattern"].get<std::string>(), object["level"].get<int>()});
        }
    }
    // Sorted by level first and then by the order of the library. The pane groups the same four
    // hits into two reports.
    EXPECT_EQ(hits, (std::vector<std::pair<std::string, int>>{
                        {"goal beside box", 1}, {"player", 1}, {"player", 2}, {"corner", 2}}));
    // After the opening object and the four matches the counts start at index 5, so the second
    // pattern's count is at 6.
    EXPECT_EQ(objects[6],
              nlohmann::json::parse(R"({"type":"count","pattern":"player","levels":2,"files":1})"));
    EXPECT_EQ(objects[8]["type"], "end");

    // The page: the counts, each found pattern linked to its part, then the parts in library
    // order, each with the levels that hold its pattern.
    const std::string results = make_temp_folder() + "/page.html";
    ASSERT_EQ(run_boxhound({"--library", library, "--results", results, folder}).status, 0);
    const std::string page = read_file(results);
    const std::size_t table = page.find("<table>\n<tr><th>pattern</th>");
    ASSERT_NE(table, std::string::npos) << page;
    EXPECT_NE(page.find("<tr><td><a href=\"#pattern-2\">player</a></td><td>2</td><td>1</td></tr>"),
              std::string::npos);
    const std::size_t goal = page.find("<h2 id=\"pattern-1\">goal beside box</h2>");
    const std::size_t player = page.find("<h2 id=\"pattern-2\">player</h2>");
    const std::size_t corner = page.find("<h2 id=\"pattern-3\">corner</h2>");
    // The last condition is needed because npos is the largest value: a missing final heading
    // would otherwise still count as coming after the others.
    ASSERT_TRUE(table < goal && goal < player && player < corner && corner != std::string::npos);
    // Each part is cut out from its own heading to the next, so a level listed under the wrong
    // pattern is noticed. The level with the player and a second pattern appears in both parts.
    EXPECT_EQ(count_of(page.substr(goal, player - goal), "(Level "), 1u);
    EXPECT_EQ(count_of(page.substr(player, corner - player), "(Level "), 2u);
    EXPECT_EQ(count_of(page.substr(corner), "(Level 2 "), 1u);
}

TEST(CommandLineTest, MalformedLibraryIsRefusedBeforeAnythingIsSearched) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    const std::string library = make_temp_folder();
    // The name \"a\" is used in this file and in the next. Each file is in order alone, and the
    // clash shows only when the folder is read as a whole.
    write_file(library + "/one.txt", "Pattern: a\n#$\n");
    write_file(library + "/two.txt", "\n\nPattern: a\n$$\n");
    write_file(library + "/bad.txt", "Pattern: fine\n#$\nPattern: bad\nPercentage: 0\n#$\n");
    const std::string empty = make_temp_folder();
    write_file(empty + "/notes.md", "Pattern: a\n#$\n");
    struct Case {
        std::vector<std::string> words;
        std::string err;
    };
    // The message starts with the file and, for an error inside it, the line. Read as a folder,
    // bad.txt is reached before the two files with the same name, so its error is the one named.
    const Case cases[] = {
        {{"--library", library + "/bad.txt"},
         "boxhound: " + library +
             "/bad.txt:4: the value \"0\" is not a whole number from 1 to 100"},
        {{"--library", library},
         "boxhound: " + library +
             "/bad.txt:4: the value \"0\" is not a whole number from 1 to 100"},
        {{"--library", empty},
         "boxhound: the library folder '" + empty + "' holds no file ending in txt or xsb"},
        {{"--library", folder + "/a.txt"},
         "boxhound: the library '" + folder +
             "/a.txt' holds no pattern (a pattern begins with "
             "Pattern: NAME)"},
        {{"--library", library + "/one.txt", "-p", "#$"},
         "boxhound: give either a pattern (-p TEXT or -f FILE) or a library (--library), not "
         "both"},
        {{"--library", library + "/none.txt"},
         "boxhound: cannot read the library file '" + library + "/none.txt': No such file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.words;
        words.push_back(folder);
        SCOPED_TRACE(words[1]);
        const ProgramRun run = run_boxhound(words);
        EXPECT_EQ(run.status, 2);
        // An empty standard output shows that no search was started, although the folder holds a
        // level that would match.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
    }
    // Two files of one folder may not share a name.
    write_file(library + "/bad.txt", "; now fine\n");
    const ProgramRun twice = run_boxhound({"--library", library, folder});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(
        twice.err.rfind("boxhound: " + library + "/two.txt:3: a second pattern named \"a\"", 0), 0u)
        << twice.err;
}

// The sample library: each of its patterns is found in a level made to hold it, and not in one
// made to come close without holding it.
TEST(CommandLineTest, SampleLibraryFindsEachOfItsPatterns) {
    struct Case {
        const char* name;
        // One level that contains the pattern and one that resembles it but must not match. Both
        // are given row by row.
        std::vector<const char*> holds;
        std::vector<const char*> misses;
    };
    // The pairs differ in the detail that matters to the pattern: a box on a goal instead of a
    // bare one, a box one row away from the wall, a wall left out, or a corridor that is open on
    // one side.
    const std::vector<Case> cases = {
        {"box in a corner", {"#####", "#$ .#", "# @ #", "#####"}, {"######", "#*@$.#", "######"}},
        {"two boxes along a wall",
         {"######", "#$$ .#", "#@  .#", "######"},
         {"#######", "#     #", "# $$  #", "#@  ..#", "#######"}},
        {"four boxes in a square",
         {"#######", "#     #", "# $$  #", "# $$  #", "#@....#", "#######"},
         {"#######", "#     #", "# **  #", "# **  #", "#@    #", "#######"}},
        {"three boxes and a wall in a square",
         {"#######", "##$   #", "#$$ @ #", "#...  #", "#######"},
         {"#######", "# $   #", "#$$ @ #", "#...  #", "#######"}},
        {"two boxes and two walls in a square",
         {"######", "#@   #", "# #$ #", "# $# #", "#..  #", "######"},
         {"######", "#@   #", "# #$ #", "# $  #", "#..  #", "######"}},
        {"placed box in a corner", {"#####", "#*@ #", "#####"}, {"#####", "#$@.#", "#####"}},
        {"goal at the end of a dead end",
         {"#####", "##.##", "## ##", "#@$ #", "#####"},
         {"#####", "#.  #", "# $@#", "#####"}},
        {"box in a one-wide corridor",
         {"#####", "#@$.#", "#####"},
         {"#####", "#@$.#", "#   #", "#####"}},
        {"player in a tunnel", {"#####", "#@$.#", "#####"}, {"#####", "#@$.#", "#   #", "#####"}},
    };
    const std::string folder = make_temp_folder();
    std::string text;
    for (const Case& c : cases) {
        for (const char* row : c.holds) {
            text += std::string(row) + "\n";
        }
        // The title carries the pattern's name and the outcome expected, so a match can be traced
        // to its level without counting level numbers.
        text += std::string("Title: ") + c.name + " holds\n\n";
        for (const char* row : c.misses) {
            text += std::string(row) + "\n";
        }
        text += std::string("Title: ") + c.name + " misses\n\n";
    }
    write_file(folder + "/levels.txt", text);
    const ProgramRun run =
        run_boxhound({"--json", "--no-html", "--library",
                      std::string(BOXHOUND_SOURCES) + "/examples/patterns/deadlocks.txt", folder});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<nlohmann::json> objects = json_lines(run.out);
    ASSERT_FALSE(objects.empty());
    std::set<std::string> named;
    for (const Case& c : cases) {
        named.insert(c.name);
    }
    std::set<std::string> listed;
    for (const nlohmann::json& name : objects[0]["library"]) {
        listed.insert(name.get<std::string>());
    }
    // The sets must be equal, so a pattern added to the sample library needs a pair of levels
    // here, and one renamed there must be renamed here too.
    EXPECT_EQ(listed, named);
    std::set<std::pair<std::string, std::string>> found;
    for (const nlohmann::json& object : objects) {
        if (object["type"] == "match") {
            // The first line after the rows is the title, which every level of this collection
            // has.
            found.insert(
                {object["pattern"].get<std::string>(), object["lines"][0].get<std::string>()});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a pattern's own two levels are checked. A level made for one pattern may well
        // contain another, and that is no failure.
        EXPECT_EQ(found.count({c.name, std::string("Title: ") + c.name + " holds"}), 1u);
        EXPECT_EQ(found.count({c.name, std::string("Title: ") + c.name + " misses"}), 0u);
    }
}

TEST(CommandLineTest, LibraryNamesAreTextOnThePage) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    // Given as a file and not as a folder, a library may have any ending.
    const std::string library = folder + "/library.text";
    write_file(library, "Pattern: <script>alert(1)</script> & \"q\"\n$.\n");
    const std::string results = make_temp_folder() + "/page.html";
    const ProgramRun run = run_boxhound({"--library", library, "--results", results, folder});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string page = read_file(results);
    // The tag may not appear anywhere on the page. The next check makes sure that the name is
    // really there in its escaped form and was not merely left out.
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;q&quot;"),
              std::string::npos)
        << page;
}

// A filter refuses what it cannot read, before anything is searched, pointing at the place.
TEST(CommandLineTest, MalformedFilterIsRefusedWithItsPlace) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    const ProgramRun run = run_boxhound({"--where", "boxes > and width < 3", folder});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("boxhound: --where: "), std::string::npos) << run.err;
    // The filter is shown again, indented by two spaces, with a caret under the word that does not
    // fit. \"and\" starts at the ninth character, so ten spaces stand before the caret.
    EXPECT_NE(run.err.find("\n  boxes > and width < 3\n          ^\n"), std::string::npos)
        << run.err;
    const ProgramRun dupes = run_boxhound({"--dupes", "--where", "boxes >", folder});
    EXPECT_EQ(dupes.status, 2);
}

// A filter on the title holds each level back until the lines after it are read: the reports,
// the lines shown after them and their order are the same whether the files are read ahead or
// not, with a pattern, a library or no pattern; and with a pattern the filter only narrows.
TEST(CommandLineTest, FilterNarrowsEverySearchAlike) {
    const std::string folder = make_temp_folder();
    // Three levels: one with a title and an author, one with a title but no author, and one
    // without a goal, which is invalid. The title line above the first level and the notes line
    // are there to be kept apart from what belongs to a level.
    write_file(folder + "/a.txt",
               "Title: before\n#####\n#@$.#\n#####\nTitle: Narrow\nAuthor: Ann\n\n"
               "######\n#@$$.#\n#   .#\n######\nnotes\nTitle: Wide one\n\n"
               "####\n#@$#\n####\n");
    const std::string library = folder + "/lib.pattern";
    write_file(library, "Pattern: box\n$\nPattern: two\n$$\n");
    // The first filter finds level 1 by its title and level 3 as invalid. The second finds level
    // 2, as ~ ignores the case of letters and an absent author equals the empty text. The third
    // finds level 1 by its author, and only the pattern with one box occurs there, so it is listed
    // once.
    const std::vector<std::vector<std::string>> searches = {
        {"--where", "title ~ \"narrow\" or not valid"},
        {"--where", "title ~ \"ONE\" and author = \"\"", "-p", "$"},
        {"--where", "author ~ \"ann\"", "--library", library},
    };
    const std::vector<std::vector<std::string>> expected = {{"1", "3"}, {"2"}, {"1"}};
    for (std::size_t i = 0; i < searches.size(); i++) {
        SCOPED_TRACE(searches[i][1]);
        std::vector<std::string> words = {"--no-html", "--json"};
        words.insert(words.end(), searches[i].begin(), searches[i].end());
        words.push_back(folder);
        const ProgramRun ahead = run_boxhound(words);
        // The same command with one option more. The comparison that follows covers the entire
        // output, so the order of the reports is held as well.
        words.insert(words.begin(), "--one-thread");
        const ProgramRun alone = run_boxhound(words);
        EXPECT_EQ(ahead.status, 0) << ahead.err;
        EXPECT_EQ(ahead.out, alone.out);
        std::vector<std::string> levels;
        for (const nlohmann::json& object : json_lines(ahead.out)) {
            if (object["type"] == "match") {
                levels.push_back(std::to_string(object["level"].get<int>()));
                if (object["level"] == 1) {
                    // Both lines must be there although the filter had to read them before it
                    // could decide. The title line in front of the level is not among them.
                    EXPECT_EQ(object["lines"], nlohmann::json({"Title: Narrow", "Author: Ann"}));
                }
            }
        }
        EXPECT_EQ(levels, expected[i]);
    }
    // The duplicate finder groups only the levels that pass, and keeps their titles.
    write_file(folder + "/b.txt", "#####\n#.$@#\n#####\nTitle: Narrow copy\n\n");
    const ProgramRun both =
        run_boxhound({"--no-html", "--dupes", "--where", "title ~ \"narrow\"", folder});
    EXPECT_EQ(count_of(both.out, "Group 1: tier 3"), 1u) << both.out;
    EXPECT_EQ(count_of(both.out, "title \"Narrow copy\""), 1u) << both.out;
    const ProgramRun one =
        run_boxhound({"--no-html", "--dupes", "--where", "title = \"Narrow\"", folder});
    EXPECT_EQ(count_of(one.out, "Group"), 0u) << one.out;
}

// --export writes the reported levels as read, with their title and author lines and where they
// came from, puts the file in place only at the end, and never overwrites a file searched.
TEST(CommandLineTest, ExportWritesTheReportedLevelsAsRead) {
    const std::string folder = make_temp_folder();
    // The first level is indented, has a title behind a semicolon, an author and a line of notes.
    // The second has no texts at all.
    write_file(folder + "/a.txt",
               "  #####\n  #@$.#\n  #####\n;Title: Narrow\nAuthor: Ann\nnotes\n\n"
               "########\n#@ $ . #\n########\n");
    const std::string out = make_temp_folder() + "/picked.txt";
    const ProgramRun run =
        run_boxhound({"--no-html", "--normalize", "--export", out, "-p", "$", folder});
    EXPECT_EQ(run.status, 0) << run.err;
    // The indentation is gone, and the title line keeps its semicolon. The notes are left out, and
    // each level ends with a comment that says where it came from and an empty line that separates
    // it from the next.
    EXPECT_EQ(read_file(out), "#####\n#@$.#\n#####\n;Title: Narrow\nAuthor: Ann\n; From \"" +
                                  folder +
                                  "/a.txt\", level 1\n\n########\n#@ $ . #\n########\n"
                                  "; From \"" +
                                  folder + "/a.txt\", level 2\n\n");
    // A file of the tree is refused and left as it was; so is a folder.
    const std::string before = read_file(folder + "/a.txt");
    // Both targets exist already: a collection that the search would read, and the folder itself.
    // Each is refused with status 2 before any output.
    for (const std::string& target : {folder + "/a.txt", folder}) {
        SCOPED_TRACE(target);
        const ProgramRun refused = run_boxhound({"--export", target, "-p", "$", folder});
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err.find("--export: "), std::string::npos) << refused.err;
    }
    // Compared after both refusals, so a file that was emptied on opening would be noticed.
    EXPECT_EQ(read_file(folder + "/a.txt"), before);
    // An export inside the tree is never read by the run that writes it.
    const ProgramRun inside =
        run_boxhound({"--no-html", "--export", folder + "/b.txt", "-p", "$", folder});
    EXPECT_EQ(inside.status, 0);
    // The two levels of a.txt. Had the new file been read as well, its copies would have raised
    // the number.
    EXPECT_EQ(count_of(inside.out, "We have a matched level"), 2u);
    // A file name with a line end in it ends no comment and begins no row.
    const std::string odd = make_temp_folder();
    // The middle of the name would be a row of a level if it were written out as it is. In the
    // comment each line end appears as a question mark, so the comment stays one line.
    write_file(odd + "/new\n#@$.#\nline.txt", "#####\n#@$.#\n#####\n\n");
    const ProgramRun named = run_boxhound({"--no-html", "--export", out, "-p", "$", odd});
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(read_file(out),
              "#####\n#@$.#\n#####\n; From \"" + odd + "/new?#@$.#?line.txt\", level 1\n\n");
    // The duplicate finder exports the first member of each group.
    write_file(odd + "/copy.txt", "#####\n#.$@#\n#####\nTitle: Copy\n\n");
    // The folder holds a level and its mirror image, which make one group. One origin comment
    // therefore means one exported level.
    const ProgramRun dupes = run_boxhound({"--no-html", "--dupes", "--export", out, odd});
    EXPECT_EQ(dupes.status, 0) << dupes.err;
    EXPECT_EQ(count_of(read_file(out), "; From "), 1u) << read_file(out);
}

// --stats alone reports no level, counts in the pane, and draws its page with every name as
// text.
TEST(CommandLineTest, StatsCountAndDrawTheirPageWithNamesAsText) {
    const std::string folder = make_temp_folder();
    // Three levels of 5 by 3, 6 by 4 and 4 by 3 cells with one, two and one box. The author's name
    // contains tags to be shown as text.
    write_file(folder + "/a.txt",
               "#####\n#@$.#\n#####\nAuthor: <b>Ann</b>\n\n"
               "######\n#@$$.#\n#   .#\n######\n\n####\n#@$#\n####\n");
    const std::string page = make_temp_folder() + "/stats.html";
    const ProgramRun run = run_boxhound({"--results", page, "--stats", folder});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_of(run.out, "We have"), 0u);
    // The triples are the smallest, middle and largest value over all three levels: boxes 1/1/2,
    // widths 4/5/6 and heights 3/3/4. The smallest width comes from the level that has no goal, so
    // that level is included.
    EXPECT_NE(run.out.find("       3        2        1  1/1/2       4/5/6       3/3/4             1"
                           "  the tree " +
                           folder + "\r\n"),
              std::string::npos)
        << run.out;
    const std::string html = read_file(page);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;Ann&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(html.find("<b>Ann"), std::string::npos);
    // The page is drawn without any script, so no script tag may occur, from a name or otherwise.
    EXPECT_EQ(html.find("<script"), std::string::npos);
}

// --best reports the placement that matches the most cells, not the first that passes, with the
// number that pass; without it the first is reported, as always.
TEST(CommandLineTest, BestPlacementIsTheOneThatMatchesMost) {
    const std::string folder = make_temp_folder();
    // At 60 percent two of the three boxes are enough. The upper row of boxes has just two in line
    // and comes first, and the lower row has all three.
    write_file(folder + "/a.txt", "#########\n#@$$ .. #\n#  $$$. #\n#########\n\n");
    const std::vector<std::string> words = {"--no-html", "--json", "--match-percentage=60",
                                            "-p",        "$$$",    folder};
    std::vector<std::string> best = words;
    best.insert(best.begin(), "--best");
    const std::vector<nlohmann::json> first = json_lines(run_boxhound(words).out);
    const std::vector<nlohmann::json> most = json_lines(run_boxhound(best).out);
    // The opening object, one match and the end. The level is reported once in both runs, however
    // many placements pass.
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(most.size(), 3u);
    EXPECT_EQ(first[1]["matchedCount"], 2);
    EXPECT_FALSE(first[1].contains("placementsPassing"));
    EXPECT_EQ(most[1]["matchedCount"], 3);
    EXPECT_EQ(most[1]["window"]["top"], 2);
    EXPECT_EQ(most[1]["window"]["left"], 3);
    // Traced by hand: the upper row passes from columns 1 and 2, the lower row from columns 2, 3
    // and 4, and the pattern stood upright passes in column 3 from rows 0 and 1, where two boxes
    // lie one above the other. That makes 7.
    EXPECT_EQ(most[1]["placementsPassing"], 7);
    const ProgramRun pane =
        run_boxhound({"--no-html", "--best", "--match-percentage=60", "-p", "$$$", folder});
    // The pane counts from one where the JSON counts from zero, so top 2 and left 3 become row 3
    // and columns 4 to 6.
    EXPECT_NE(pane.out.find("Best placement of 7 that pass: as typed, rows 3 to 3 and columns 4 "
                            "to 6 of the level.\r\n"),
              std::string::npos)
        << pane.out;
}

TEST(CommandLineTest, SolutionsAreMatchedToTheLevelsTheySolve) {
    const std::string folder = make_temp_folder();
    write_file(folder + "/a.txt", room);
    write_file(folder + "/b.xsb", "#####\n#.$@#\n#####\n");
    const std::string solutions = make_temp_folder() + "/moves.txt";
    // One solution to a line. A single push to the right solves the first level, and the second
    // one once it is turned half round. Two plain steps push no box and solve neither.
    write_file(solutions, "R\nrr\n");
    const std::string a = path_in(folder, "a.txt");
    const std::string b = path_in(folder, "b.xsb");

    const ProgramRun text = run_boxhound({"--solutions", solutions, folder});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.err, "");
    EXPECT_EQ(text.out.rfind("Solution 1: \"" + solutions + "\", line 1 (1 move)\n", 0), 0u);
    EXPECT_NE(text.out.find("  \"" + a + "\", level 1 \"Narrow\": as typed\n"), std::string::npos);
    EXPECT_NE(text.out.find("  \"" + b + "\", level 1: turned half round\n"), std::string::npos);
    // Solutions and levels are counted separately: one solution solves something, yet two levels
    // are solved.
    EXPECT_NE(text.out.find("Solution 2: \"" + solutions +
                            "\", line 2 (2 moves)\n  solves no level\nSolutions read: 2, solving "
                            "a level: 1, solving none: 1; levels solved: 2; levels read: 2 in 2 "
                            "files\n"),
              std::string::npos)
        << text.out;

    const ProgramRun json = run_boxhound({"--solutions", solutions, "--json", folder});
    EXPECT_EQ(json.status, 0);
    const std::vector<nlohmann::json> objects = json_lines(json.out);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]["solution"],
              nlohmann::json({{"file", solutions}, {"line", 1}, {"moves", 1}}));
    ASSERT_EQ(objects[0]["solves"].size(), 2u);
    EXPECT_EQ(objects[1]["solves"], nlohmann::json::array());
    EXPECT_EQ(objects[2]["type"], "end");
    // Here the number means solutions that solve a level, and the next one the levels that were
    // solved.
    EXPECT_EQ(objects[2]["solved"], 1);
    EXPECT_EQ(objects[2]["levelsFound"], 2);

    // The export carries each level with the moves that solve it as read, and reads back as
    // both the tree and its solutions.
    const std::string exported = make_temp_folder() + "/solved.txt";
    EXPECT_EQ(run_boxhound({"--solutions", solutions, "--export", exported, folder}).status, 0);
    // The moves are written for the level as it stands in the file. The second level is solved by
    // the same push after a half turn, so its line says L and not R.
    EXPECT_NE(read_file(exported).find("#@$.#\n#####\nTitle: Narrow\nSolution\nR\n; From"),
              std::string::npos);
    EXPECT_NE(read_file(exported).find("#.$@#\n#####\nSolution\nL\n; From"), std::string::npos);
    // The exported file is given twice, as the solutions and as the collection. It contributes one
    // solution from each of its two levels, and both must solve something again.
    const ProgramRun again = run_boxhound({"--solutions", exported, exported});
    EXPECT_NE(again.out.find("Solutions read: 2, solving a level: 2, solving none: 0; levels "
                             "solved: 2;"),
              std::string::npos)
        << again.out;

    // Refused are a pattern or the duplicate finder beside the solutions, no folder to search, a
    // file of solutions that does not exist, and one that contains no moves. The first list names
    // its type so that the compiler can give it to the others.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--solutions", solutions, "-p", "#", folder},
          {"--solutions", solutions, "--dupes", folder},
          {"--solutions", solutions},
          {"--solutions", folder + "/none.txt", folder},
          {"--solutions", folder + "/a.txt", folder}}) {
        SCOPED_TRACE(words.back());
        const ProgramRun refused = run_boxhound(words);
        EXPECT_EQ(refused.status, 2);
        // A refusal says its reason on standard error and leaves standard output empty, with the
        // status of a usage error.
        EXPECT_EQ(refused.out, "");
        EXPECT_NE(refused.err, "");
    }
}
