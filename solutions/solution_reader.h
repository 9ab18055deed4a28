// solution_reader.h: reads move strings in bulk, for matching them to the levels they solve:
// files of one move string a line, collection files whose levels carry solution sections, and
// tab-separated tables whose last column holds the moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The most solutions one run takes from all its files together, and the largest file it reads:
// far more than any table of solutions holds, few enough to keep the memory bounded.
constexpr std::size_t maxSolutions = 2000000;
constexpr std::uint64_t maxSolutionFileBytes = std::uint64_t{1} << 30;
// The longest line read; a longer one is passed over. A move string of the most moves in
// two-byte pairs fits.
constexpr std::size_t maxSolutionLineBytes = 1 << 20;

// One move string and where it was read.
struct Solution {
    // Its moves, an index into SolutionSet::moves.
    uint32_t moves = 0;
    // Its file, an index into SolutionSet::files, and the line its moves (or its heading) are on,
    // counted from 1.
    uint32_t file = 0;
    int64_t line = 0;
    // For a row of a table: its other columns, in their order.
    std::vector<std::string> columns;
};

struct SolutionFile {
    std::string path;
    // For a table whose first line names its columns: the names of the columns before the moves.
    std::vector<std::string> header;
};

// A line passed over, and why.
struct SolutionProblem {
    uint32_t file = 0;
    int64_t line = 0;
    std::string reason;
};

// The move strings read, each once however often it is read: the eight letters l u r d L U R D
// only. A deque, so that a string keeps its place as more are added.
using MoveStrings = std::deque<std::string>;

struct SolutionSet {
    std::vector<SolutionFile> files;
    MoveStrings moves;
    // Where each string of `moves` is, by its text.
    std::unordered_map<std::string_view, uint32_t> movesByText;
    std::vector<Solution> solutions;
    std::vector<SolutionProblem> problems;
};

// How a text holds its solutions.
enum SolutionTextKind {
    // Decided by the text: a table when its first line that is not blank holds a tab and is no
    // line of moves, else lines of moves and solution sections.
    solutionTextAny,
    // A tab-separated table (a file whose name ends in "tsv").
    solutionTextTable,
};

// Reads the solutions of `text`, the content of the file `path` (UTF-8 arrows and ideographs are
// taken as the move-string reader takes them), and adds them, the file and the lines passed over
// to `set`:
// - "Solution" or "Moves" (any case, a colon or not) on a line of its own heads a solution section:
//   the moves on the lines after it up to the first line that holds none; the moves may also
//   follow the heading on its line ("Solution: RRUL");
// - in a text that holds no level row, every other line of moves is a solution of its own (in a
//   collection file such lines are left alone: a word like "Dull" is a title, not moves);
// - in a table, the last column of each row holds the moves and the others are kept with them; a
//   first row whose last column holds no moves, or the word "lurd" in any case, names the
//   columns.
// A heading or a row without moves, and moves beyond maxLurdMoves, are passed over with the reason.
void read_solution_text(const std::string& text, const std::string& path, SolutionTextKind kind,
                        SolutionSet& set);

// True for the names of the files a folder of solutions is read from: ending in txt, xsb, sok,
// tsv or lurd, in small letters.
bool is_solution_file_name(const std::string& name);

// Reads the solutions of the file `path`, or of every solution file directly in the folder
// `path` (by name order; subfolders are not entered). False, with `error` set, when a file
// cannot be read, is larger than maxSolutionFileBytes, or the solutions are more than
// maxSolutions.
bool read_solution_files(const std::string& path, SolutionSet& set, std::string& error);

// The place of a solution as the reports give it: "FILE", line N.
std::string solution_place(const SolutionSet& set, const Solution& solution);
// The reason of a problem with its place, for standard error.
std::string solution_problem_text(const SolutionSet& set, const SolutionProblem& problem);
