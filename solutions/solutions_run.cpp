// solutions_run.cpp: indexes the solutions, walks the tree asking the index of every valid level,
// and writes the report grouped by solution, and the export.
#include "solutions/solutions_run.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/output.h"
#include "collection/walk.h"
#include "grid/markers.h"
#include "grid/orientation.h"
#include "solutions/solution_index.h"

namespace {

using Json = nlohmann::ordered_json;

// A level that some solution solves, with its title once the lines after it are read.
struct SolvedLevel {
    uint32_t file = 0;
    int64_t levelNumber = 0;
    LevelNames names;
};

// A string (an index into SolutionSet::moves) that solves a level.
struct Solved {
    uint32_t moves = 0;
    // An index into Gathered::levels, which is never reordered, so it stays right when the list of
    // Solved entries is sorted.
    uint32_t level = 0;
    // An index into `orientations`, from which the report takes the name it prints.
    int orientation = 0;
};

// What the walk gathers.
struct Gathered {
    // The files in the order the walk enters them; the last one is the file being read, and levels
    // refer to their file by index.
    std::vector<std::string> files;
    std::vector<SolvedLevel> levels;
    // One entry for each pair of level and matching string, so a level solved by three strings has
    // three. In walk order until run_solutions sorts it by string.
    std::vector<Solved> solved;
    // Counts the levels that are not valid too, though they are never looked up.
    int64_t levelsRead = 0;
    // The level solved last, while the lines after it are read; and for the export its copy,
    // the title and author lines, and the moves that solve it as read.
    bool open = false;
    // Filled only when there is an export file, and released as soon as the level is written.
    LevelPtr exportLevel;
    std::string exportAfter;
    std::string exportMoves;
};

// The flag is optional: with a null pointer no stop can be asked for.
bool stop_asked(const SolutionsOptions& options) {
    return options.walk.stop != nullptr && *options.walk.stop != 0;
}

// Ends the level solved last. The export waits until here because the title and author lines come
// after the level's rows. It is called before each new file and level and once after the walk;
// with no level open it writes nothing, so a repeated call does no harm.
void close_level(Gathered& gathered, const SolutionsOptions& options) {
    if (gathered.open && options.exportFile != nullptr) {
        // The open level is the last one in the list, since this function runs before another is
        // added.
        const SolvedLevel& level = gathered.levels.back();
        // Each line in exportAfter ends with a line feed, so "Solution" starts a line of its own
        // and the moves follow on the next: the form in which the solution reader takes a section.
        export_level(*options.exportFile, gathered.exportLevel.get(),
                     gathered.exportAfter + "Solution\n" + gathered.exportMoves + "\n",
                     gathered.files[level.file].c_str(), level.levelNumber);
        gathered.exportLevel.reset();
    }
    gathered.open = false;
}

// Takes off every CR and LF at the end, so that the caller can add a single LF whatever line ends
// the collection uses.
std::string without_line_end(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The other columns of a table row, named by the header when there is one: "file: A, level: 3".
std::string columns_text(const SolutionSet& set, const Solution& solution) {
    const std::vector<std::string>& header = set.files[solution.file].header;
    std::string text;
    for (std::size_t c = 0; c < solution.columns.size(); c++) {
        text += c == 0 ? "" : ", ";
        // A row may have more columns than the header, or a header name may be empty; the value
        // then stands alone. With the header "file" and the columns "A" and "3" the text is "file:
        // A, 3".
        if (c < header.size() && !header[c].empty()) {
            text += header[c] + ": ";
        }
        text += solution.columns[c];
    }
    return text;
}

Json columns_json(const SolutionSet& set, const Solution& solution) {
    const std::vector<std::string>& header = set.files[solution.file].header;
    // Named values are given only when the header has a name for every column of the row;
    // otherwise the columns go out as a plain array, so that none is lost for want of a name.
    if (header.size() >= solution.columns.size()) {
        Json columns = Json::object();
        for (std::size_t c = 0; c < solution.columns.size(); c++) {
            columns[header[c]] = solution.columns[c];
        }
        return columns;
    }
    return Json(solution.columns);
}

std::string json_line(const Json& object) {
    // An indent of -1 keeps the object on one line. Paths, titles and columns may hold bytes that
    // are not UTF-8, on which dump would throw by default; here they are replaced.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The first two count solutions as read, so two lines with the same moves count twice and the two
// add up to the number of solutions. levelsFound counts levels, each once however many strings
// solve it.
struct Counts {
    int64_t solved = 0;
    int64_t unsolved = 0;
    int64_t levelsFound = 0;
};

// Writes one solution's part of the report.
void report_solution(const SolutionsOptions& options, const SolutionSet& set, std::size_t s,
                     const Gathered& gathered, const Solved* first, const Solved* last,
                     const SolutionsOutput& output) {
    const Solution& solution = set.solutions[s];
    if (options.json) {
        Json place;
        place["file"] = set.files[solution.file].path;
        place["line"] = solution.line;
        if (!solution.columns.empty()) {
            place["columns"] = columns_json(set, solution);
        }
        place["moves"] = set.moves[solution.moves].size();
        // Made an array at the start, so that a solution of no level gives an empty list and not
        // null.
        Json solves = Json::array();
        for (const Solved* at = first; at != last; ++at) {
            const SolvedLevel& level = gathered.levels[at->level];
            Json found;
            found["file"] = gathered.files[level.file];
            found["level"] = level.levelNumber;
            found["title"] = level.names.title;
            found["orientation"] = at->orientation;
            found["orientationName"] = orientations[at->orientation].name;
            solves.push_back(found);
        }
        Json object;
        object["type"] = "solution";
        object["solution"] = place;
        object["solves"] = solves;
        output.report(json_line(object));
        return;
    }
    std::string text = "Solution " + std::to_string(s + 1) + ": " + solution_place(set, solution);
    const std::string columns = columns_text(set, solution);
    const std::size_t moves = set.moves[solution.moves].size();
    // For a table row this gives, say, " (file: A, level: 3; 12 moves)"; without columns just "
    // (12 moves)".
    text += " (" + (columns.empty() ? "" : columns + "; ") + std::to_string(moves) +
            (moves == 1 ? " move)\n" : " moves)\n");
    if (first == last) {
        text += "  solves no level\n";
    }
    for (const Solved* at = first; at != last; ++at) {
        const SolvedLevel& level = gathered.levels[at->level];
        text += solved_level_line(gathered.files[level.file], level.levelNumber, level.names.title,
                                  at->orientation);
    }
    output.report(text);
}

void report_end(const SolutionsOptions& options, const SolutionSet& set, const Gathered& gathered,
                const WalkOutcome& walk, const Counts& counts, bool stopped,
                const SolutionsOutput& output) {
    // A stop makes the report incomplete even if the walk itself counts as complete.
    const bool complete = walk.complete && !stopped;
    if (options.json) {
        Json object;
        object["type"] = "end";
        object["solutions"] = set.solutions.size();
        object["solved"] = counts.solved;
        object["unsolved"] = counts.unsolved;
        object["levelsFound"] = counts.levelsFound;
        object["linesPassedOver"] = set.problems.size();
        object["files"] = walk.files;
        object["levels"] = gathered.levelsRead;
        object["stopped"] = stopped;
        object["complete"] = complete;
        if (!complete) {
            // A stop comes first as the reason. Without one, an incomplete walk with nothing
            // passed over ended early at an error, and one with passed-over entries went on
            // without them.
            object["reason"] = stopped                   ? "stopped"
                               : walk.passedOver.empty() ? "rowError"
                                                         : "passedOver";
            if (!walk.message.empty()) {
                object["message"] = walk.message;
            }
        }
        output.report(json_line(object));
        return;
    }
    std::string text;
    if (stopped) {
        text += "The run was stopped: the levels after the last one read were not tried.\n";
    } else if (!walk.complete && walk.passedOver.empty()) {
        text += "The walk ended early. " + walk.message + "\n";
    } else if (!walk.complete) {
        text += "Some levels were passed over (see standard error).\n";
    }
    text += format_text(
        "Solutions read: %llu, solving a level: %lld, solving none: %lld; levels solved: %lld; "
        "levels read: %lld in %lld files\n",
        static_cast<unsigned long long>(set.solutions.size()),
        static_cast<long long>(counts.solved), static_cast<long long>(counts.unsolved),
        static_cast<long long>(counts.levelsFound), static_cast<long long>(gathered.levelsRead),
        static_cast<long long>(walk.files));
    output.report(text);
}

}  // namespace

// One indented line of the text report, such as "a.xsb", level 3 "Corner", then a colon and the
// orientation's name. An empty title is left out together with its quotes.
std::string solved_level_line(const std::string& path, int64_t levelNumber,
                              const std::string& title, int orientation) {
    return "  " + quoted(path) + ", level " + std::to_string(levelNumber) +
           (title.empty() ? "" : " " + quoted(title)) + ": " + orientations[orientation].name +
           "\n";
}

// Returns 2 when the folder cannot be walked, before any report is written; 1 when the walk was
// not complete; 0 when it was, or when the run was stopped on request. The walk gathers everything
// first, and the report is written after it, since a string's levels may lie in any file.
int run_solutions(Frontend* frontend, const SolutionsOptions& options, const SolutionSet& set,
                  const SolutionsOutput& output) {
    WalkRules root;
    // The root is checked under the same choice the walk is given, so a single file is accepted
    // here only if the walk may start from one.
    root.rootMayBeFile = options.walk.rootMayBeFile;
    if (options.folder.empty() || !is_walk_root(options.folder, root)) {
        output.message(format_text("Error: folder not found: \"%s\"", options.folder.c_str()));
        return 2;
    }
    SolutionIndex index;
    build_solution_index(set.moves, index);

    Gathered gathered;
    SolutionLookup lookup;
    std::vector<SolutionMatch> found;
    WalkCalls calls;
    calls.choices = options.walk;
    calls.file = [&gathered, &options](const std::string& path) {
        // Closed before the new file starts, so that lines at its top are not taken as the names
        // of a level in the file before.
        close_level(gathered, options);
        gathered.files.push_back(path);
    };
    calls.level = [&](const WalkedLevel& walked) {
        // Done for every level, even one that is not valid or not solved: the lines after it
        // belong to it, and must not reach the solved level before it.
        close_level(gathered, options);
        gathered.levelsRead++;
        if (walked.validity != 0) {
            return;
        }
        // The list is shared by all levels to reuse its memory, so the matches of the level before
        // must go first.
        found.clear();
        find_solutions_of_level(index, set.moves, walked.level, lookup, found);
        if (found.empty()) {
            return;
        }
        // Taken before the push, so it is the index the new level gets.
        const uint32_t level = static_cast<uint32_t>(gathered.levels.size());
        SolvedLevel solved;
        // Relies on the walk naming a file before it hands over a level of it.
        solved.file = static_cast<uint32_t>(gathered.files.size() - 1);
        solved.levelNumber = walked.levelNumber;
        gathered.levels.push_back(solved);
        for (const SolutionMatch& match : found) {
            gathered.solved.push_back(Solved{match.moves, level, match.orientation});
        }
        gathered.open = true;
        if (options.exportFile != nullptr) {
            // A copy, because the level is written only when a later call closes it.
            gathered.exportLevel.reset(allocate_and_copy_level(walked.level));
            gathered.exportAfter.clear();
            // The export gets one solution per level, the first match, turned by its orientation
            // so that it fits the level as it was read; the report still lists every match.
            gathered.exportMoves =
                turned_moves(set.moves[found.front().moves], found.front().orientation);
        }
    };
    calls.otherLine = [&gathered, &options](const char* text) {
        if (!gathered.open) {
            return;
        }
        take_level_names(gathered.levels.back().names, text);
        // Names are taken from any line after the level, but only lines that hold a marker are
        // carried into the export.
        if (options.exportFile != nullptr && holds_marker(text)) {
            gathered.exportAfter += without_line_end(text) + "\n";
        }
    };
    calls.skipped = [&output](const std::string& what) { output.message("Skipped: " + what); };
    const WalkOutcome walk = walk_collections(frontend, options.folder, calls);
    // The last solved level has no later file or level to close it.
    close_level(gathered, options);
    // Read once, so that the messages, the report and the return value agree even if the flag is
    // set meanwhile.
    const bool stopped = stop_asked(options);
    for (const PassedOver& passed : walk.passedOver) {
        output.message("boxhound: passed over " + passed_over_text(passed));
    }
    // When levels were passed over, the messages above have already said so, and a stop is no
    // error; only an early end still needs its message.
    if (!walk.complete && walk.passedOver.empty() && !stopped) {
        output.message(walk.message + "; the report covers the levels read before it");
    }

    // Stable, so that the levels of one string stay in the order of the walk.
    std::stable_sort(gathered.solved.begin(), gathered.solved.end(),
                     [](const Solved& a, const Solved& b) { return a.moves < b.moves; });
    // Where the levels of each string lie in the sorted list: the solutions read with the same
    // moves share them.
    std::vector<std::pair<std::size_t, std::size_t>> ranges(set.moves.size());
    // Sorted strings 0, 0, 2 give string 0 the range 0 to 2 and string 2 the range 2 to 3, ends
    // excluded. String 1 keeps the initial 0 to 0, which is empty and reads as solving nothing.
    for (std::size_t i = 0; i < gathered.solved.size();) {
        const uint32_t moves = gathered.solved[i].moves;
        const std::size_t first = i;
        while (i < gathered.solved.size() && gathered.solved[i].moves == moves) {
            i++;
        }
        ranges[moves] = {first, i};
    }
    Counts counts;
    counts.levelsFound = static_cast<int64_t>(gathered.levels.size());
    for (std::size_t s = 0; s < set.solutions.size(); s++) {
        const std::pair<std::size_t, std::size_t> range = ranges[set.solutions[s].moves];
        const Solved* first = gathered.solved.data() + range.first;
        const Solved* last = gathered.solved.data() + range.second;
        (first == last ? counts.unsolved : counts.solved)++;
        report_solution(options, set, s, gathered, first, last, output);
    }
    report_end(options, set, gathered, walk, counts, stopped, output);
    // Tested before the walk's own result, so a stopped run does not count as a failure.
    if (stopped) {
        return 0;
    }
    return walk.complete ? 0 : 1;
}
