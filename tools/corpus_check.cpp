// corpus_check.cpp: acceptance checks over a corpus of collections with verified solutions.
//   corpus_check levels CORPUS      cut every collection file, count levels and invalid levels
//   corpus_check solutions CORPUS   convert every solution and replay it on its level
//   corpus_check searches CORPUS    search the folder of every solved level with its solution
//                                   as the pattern at 1 per cent, and look for its report
// CORPUS holds levels/ and solutions.tsv. The searches run in this process, one after another.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/options.h"
#include "base/os.h"
#include "collection/collection_reader.h"
#include "pattern/lurd_to_xsb.h"
#include "pattern/solution_check.h"
#include "search/begin_search.h"
#include "testing/test_support.h"

namespace {

// Checks the collection code against a corpus in one of three ways, chosen by the first argument:
// counting levels, converting and replaying solutions, or running real searches. The first two
// share read_levels, and the last two take their work from read_solutions. A search gives its
// report only as pane output, so check_searches stores the expected text here before each search
// and the output hook set up in main raises reportSeen when that text goes by.
std::string wantedReport;
bool reportSeen = false;
std::string lastOutput;

// Walks the tree depth first and appends to files, so the caller's vector gathers the whole tree.
// A folder that can't be listed adds nothing and doesn't stop the walk.
void collect_files(const std::string& folder, std::vector<std::string>& files) {
    std::vector<FolderEntry> entries;
    if (!list_folder(folder, entries)) {
        return;
    }
    for (const FolderEntry& entry : entries) {
        // Following these two entries would lead back into the same folder or its parent and the
        // recursion would not end.
        if (entry.name == "." || entry.name == "..") {
            continue;
        }
        const std::string path = folder + "/" + entry.name;
        if (entry.isFolder) {
            collect_files(path, files);
        } else {
            files.push_back(path);
        }
    }
}

struct Solution {
    std::string file;
    long long level;
    std::string moves;
};

std::vector<Solution> read_solutions(const std::string& corpus) {
    std::ifstream in(corpus + "/solutions.tsv");
    std::vector<Solution> solutions;
    std::string line;
    // The first line is dropped as a heading; every later line is one solution.
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Solution s;
        std::string level;
        std::getline(fields, s.file, '\t');
        std::getline(fields, level, '\t');
        std::getline(fields, s.moves, '\t');
        // The second field has to begin with a number, since stoll throws on anything else.
        s.level = std::stoll(level);
        solutions.push_back(s);
    }
    return solutions;
}

// The levels of one file by number; the caller releases them.
std::map<long long, Level*> read_levels(const std::string& path, int* invalid, bool* error) {
    std::map<long long, Level*> levels;
    CollectionReader* reader = open_collection(path.c_str());
    if (reader == nullptr) {
        *error = true;
        return levels;
    }
    for (;;) {
        LevelRead read;
        const ReadResult result = read_next_level(reader, &read, [](const char*) {});
        // Anything but a level ends the loop. End of file is the normal end and leaves error
        // false; any other result sets it, and the levels read so far are still returned.
        if (result != readLevel) {
            *error = result != readEndOfFile;
            break;
        }
        // An invalid level is counted but still goes into the map, so it is part of the level
        // total too. The counter is only ever raised here, which lets check_levels pass the same
        // one for every file.
        if (read.code != 0) {
            ++*invalid;
        }
        levels[read.levelNumber] = read.level;
    }
    close_collection(reader);
    return levels;
}

// Reports totals without judging them: the result is 0 even when files stopped early.
int check_levels(const std::string& corpus) {
    std::vector<std::string> files;
    collect_files(corpus + "/levels", files);
    long long levelCount = 0;
    int invalid = 0;
    int errors = 0;
    for (const std::string& file : files) {
        bool error = false;
        auto levels = read_levels(file, &invalid, &error);
        levelCount += static_cast<long long>(levels.size());
        if (error) {
            errors++;
            std::printf("stopped early: %s\n", file.c_str());
        }
        for (auto& entry : levels) {
            free_level(entry.second);
        }
    }
    std::printf("files %zu, levels %lld, invalid levels %d, files with a reading error %d\n",
                files.size(), levelCount, invalid, errors);
    return 0;
}

// Conversion and replay are counted separately, so one solution that fails both adds 2 to
// failures. The result is 0 only when there are none.
int check_solutions(const std::string& corpus) {
    int converted = 0;
    int solved = 0;
    int failures = 0;
    std::string lastFile;
    std::map<long long, Level*> levels;
    for (const Solution& s : read_solutions(corpus)) {
        // Neighbouring solutions from the same file reuse its levels, so a list grouped by file
        // reads each collection once.
        if (s.file != lastFile) {
            // The map holds plain pointers, so the old levels must be released before the
            // assignment below replaces it.
            for (auto& entry : levels) {
                free_level(entry.second);
            }
            int invalid = 0;
            bool error = false;
            levels = read_levels(corpus + "/levels/" + s.file, &invalid, &error);
            lastFile = s.file;
        }
        CompiledPattern pattern;
        std::string paneText;
        // The second argument is the index of the last move, not the length: "rR" passes 1.
        if (LURD2XSB(s.moves.c_str(), static_cast<int32_t>(s.moves.size()) - 1, searchOptions,
                     pattern, paneText)) {
            converted++;
        } else {
            failures++;
            std::printf("conversion failed: %s level %lld: %s\n", s.file.c_str(), s.level,
                        paneText.substr(0, 4096).c_str());
        }
        auto found = levels.find(s.level);
        // A level number that isn't in the file counts as a failed replay.
        if (found != levels.end() && is_lurd_solution(found->second, s.moves.c_str())) {
            solved++;
        } else {
            failures++;
            std::printf("not a solution: %s level %lld\n", s.file.c_str(), s.level);
        }
    }
    std::printf("solutions converted %d, replayed as solutions %d, failures %d\n", converted,
                solved, failures);
    return failures == 0 ? 0 : 1;
}

int check_searches(const std::string& corpus) {
    int reported = 0;
    int missing = 0;
    searchOptions.HTML = 0;
    searchOptions.MatchPercentage = 1;
    for (const Solution& s : read_solutions(corpus)) {
        const std::string path = corpus + "/levels/" + s.file;
        // The search gets the folder, not the file: "a/b.txt" searches levels/a, with everything
        // the search finds there.
        const std::string folder = path.substr(0, path.rfind('/'));
        // This has to match the search's report byte for byte, including the quotes around the
        // path and the CR LF line ends.
        wantedReport = "\"" + path + "\"\r\n(Level " + std::to_string(s.level) +
                       " in the file.)\r\nLURD string is a solution to this level!\r\n";
        // Cleared before each search, or one success would count for all the solutions after it.
        reportSeen = false;
        lastOutput.clear();
        const BeginOutcome outcome = begin_search(nullptr, folder, s.moves);
        // Starting is not enough, since the report must also have been seen by the time
        // begin_search returns.
        if (outcome.result == beginStarted && reportSeen) {
            reported++;
        } else {
            missing++;
            std::printf("not reported: %s level %lld (%d %s)\n", s.file.c_str(), s.level,
                        outcome.result, outcome.message.c_str());
        }
    }
    std::printf("searches reporting the solved level %d, not reporting it %d\n", reported, missing);
    return missing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: corpus_check levels|solutions|searches CORPUS\n");
        return 2;
    }
    // The searches run on the recording front end; only what a search writes to the pane is
    // looked at, and none of it is kept.
    reset_core_state();
    testRun.maxPathLength = 4095;
    // Each piece of output is examined alone, so a report is found only if it arrives whole in one
    // call.
    recorded.onOutput = [](const std::string& text) {
        // The empty check matters because find reports an empty string as present in any text.
        if (!reportSeen && !wantedReport.empty() && text.find(wantedReport) != std::string::npos) {
            reportSeen = true;
        }
        if (lastOutput.size() < 4096) {
            lastOutput += text;
        }
        recorded.output.clear();
    };
    recorded.onTitle = [](const std::string&) { recorded.titles.clear(); };
    const std::string what = argv[1];
    if (what == "levels") {
        return check_levels(argv[2]);
    }
    if (what == "solutions") {
        return check_solutions(argv[2]);
    }
    if (what == "searches") {
        return check_searches(argv[2]);
    }
    // An unknown mode gives 2, like a wrong number of arguments, which keeps it apart from the 1
    // of a failed check.
    return 2;
}
