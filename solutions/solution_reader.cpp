// solution_reader.cpp: finds the move strings of solution files, tables and collection files.
#include "solutions/solution_reader.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "base/os.h"
#include "base/output.h"
#include "base/text_decoding.h"
#include "grid/xsb_symbols.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"

namespace {

bool has_ending(const std::string& name, const char* ending) {
    const std::string end = ending;
    return name.size() >= end.size() &&
           name.compare(name.size() - end.size(), end.size(), end) == 0;
}

std::string trimmed(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) {
        first++;
    }
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) {
        last--;
    }
    return text.substr(first, last - first);
}

// The moves of a line in one of the notations, appended to `moves`; false for a line that holds
// none (a blank line, words, a level row). The UTF-8 arrows and ideographs are brought to the
// codes the notations are defined on, in the moves only: the other columns of a table keep theirs.
bool take_moves(const std::string& line, std::string& moves) {
    const std::size_t before = moves.size();
    moves.reserve(before + line.size());
    const bool plain = std::all_of(line.begin(), line.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!append_lurd_line(plain ? line : source_line(make_line_source(line), 0), moves)) {
        return false;
    }
    return moves.size() > before;
}

bool holds_moves(const std::string& line) {
    std::string moves;
    return take_moves(line, moves);
}

// A solution heading: "Solution" or "Moves" in any case, a colon or not; the moves that may
// follow on its line, read as moves (not the text as it stands), go to `moves`.
bool is_heading(const std::string& line, std::string& moves) {
    const std::string text = trimmed(line);
    std::size_t length = 0;
    for (const char* word : {"solution", "moves"}) {
        const std::size_t size = std::char_traits<char>::length(word);
        if (text.size() >= size && std::equal(word, word + size, text.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            length = size;
            break;
        }
    }
    if (length == 0) {
        return false;
    }
    std::string after = trimmed(text.substr(length));
    if (!after.empty() && after[0] == ':') {
        after = trimmed(after.substr(1));
    }
    std::string taken;
    if (!after.empty() && !take_moves(after, taken)) {
        return false;
    }
    moves = std::move(taken);
    return true;
}

bool is_lurd_word(const std::string& text) {
    return text.size() == 4 && std::equal(text.begin(), text.end(), "lurd", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// The lines of a text, ended by CR LF, LF or a lone CR.
LineSource split_lines(const std::string& text) {
    LineSource source;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); i++) {
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            if (i < text.size() || start < i) {
                source.lines.push_back(text.substr(start, i - start));
            }
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') {
                i++;
            }
            start = i + 1;
        }
    }
    return source;
}

struct TextReading {
    SolutionSet& set;
    uint32_t file;
    // The moves of the row in hand, kept from row to row: a table repeats its strings, and only
    // a string not read before is copied.
    std::string moves;
};

void pass_over(TextReading& reading, int64_t line, const std::string& reason) {
    SolutionProblem problem;
    problem.file = reading.file;
    problem.line = line;
    problem.reason = reason;
    reading.set.problems.push_back(problem);
}

// Adds a solution, or passes it over when it holds too many moves.
void add_solution(TextReading& reading, int64_t line, const std::string& moves,
                  std::vector<std::string> columns = {}) {
    if (moves.size() > maxLurdMoves) {
        pass_over(reading, line,
                  format_text("the solution holds %llu moves, more than %d",
                              static_cast<unsigned long long>(moves.size()),
                              static_cast<int>(maxLurdMoves)));
        return;
    }
    Solution solution;
    const auto known = reading.set.movesByText.find(moves);
    if (known != reading.set.movesByText.end()) {
        solution.moves = known->second;
    } else {
        solution.moves = static_cast<uint32_t>(reading.set.moves.size());
        reading.set.moves.push_back(moves);
        reading.set.movesByText.emplace(reading.set.moves.back(), solution.moves);
    }
    solution.file = reading.file;
    solution.line = line;
    solution.columns = std::move(columns);
    reading.set.solutions.push_back(std::move(solution));
}

bool too_long(TextReading& reading, const std::string& line, int64_t number) {
    if (line.size() <= maxSolutionLineBytes) {
        return false;
    }
    pass_over(
        reading, number,
        format_text("the line is longer than %d bytes", static_cast<int>(maxSolutionLineBytes)));
    return true;
}

// Appends the moves of the bytes [begin, end) when they are plain letters, spaces and tabs, and
// returns true; false, adding nothing, for any other byte. The quick way through a large table.
bool take_plain_moves(const char* begin, const char* end, std::string& moves) {
    // 1 for a move letter, 2 for a space or a tab, 0 for any other byte.
    static const auto kinds = [] {
        std::array<unsigned char, 256> table{};
        for (unsigned char letter : std::string("lurdLURD")) {
            table[letter] = 1;
        }
        table[' '] = 2;
        table['\t'] = 2;
        return table;
    }();
    const std::size_t before = moves.size();
    moves.resize(before + static_cast<std::size_t>(end - begin));
    char* into = &moves[before];
    for (const char* at = begin; at != end; at++) {
        const unsigned char kind = kinds[static_cast<unsigned char>(*at)];
        if (kind == 0) {
            moves.resize(before);
            return false;
        }
        *into = *at;
        into += kind == 1 ? 1 : 0;
    }
    moves.resize(static_cast<std::size_t>(into - moves.data()));
    return true;
}

// Where a table's reading is: the number of the last line read, and whether a row has been read
// (the first may be the header).
struct TableRows {
    int64_t number = 0;
    bool first = true;
};

void read_table_row(TextReading& reading, TableRows& rows, const char* begin, const char* end) {
    rows.number++;
    if (std::all_of(begin, end, [](char c) { return c == ' ' || c == '\t' || c == '\v'; })) {
        return;
    }
    if (static_cast<std::size_t>(end - begin) > maxSolutionLineBytes) {
        pass_over(reading, rows.number,
                  format_text("the line is longer than %d bytes",
                              static_cast<int>(maxSolutionLineBytes)));
        return;
    }
    const char* lastTab = end;
    while (lastTab != begin && lastTab[-1] != '\t') {
        lastTab--;
    }
    const char* movesBegin = lastTab;
    const char* movesEnd = end;
    while (movesBegin != movesEnd && *movesBegin == ' ') {
        movesBegin++;
    }
    while (movesEnd != movesBegin && movesEnd[-1] == ' ') {
        movesEnd--;
    }
    std::string& moves = reading.moves;
    moves.clear();
    bool found = take_plain_moves(movesBegin, movesEnd, moves)
                     ? !moves.empty()
                     : take_moves(std::string(movesBegin, movesEnd), moves);
    // A header may name the moves' column "lurd", which reads as moves.
    found = found && !(rows.first && is_lurd_word(std::string(movesBegin, movesEnd)));
    std::vector<std::string> fields;
    for (const char* field = begin; lastTab != begin;) {
        const char* fieldEnd = std::find(field, lastTab - 1, '\t');
        fields.emplace_back(field, fieldEnd);
        if (fieldEnd == lastTab - 1) {
            break;
        }
        field = fieldEnd + 1;
    }
    if (!found && rows.first) {
        reading.set.files[reading.file].header = std::move(fields);
    } else if (!found) {
        pass_over(reading, rows.number, "the last column holds no moves");
    } else {
        add_solution(reading, rows.number, moves, std::move(fields));
    }
    rows.first = false;
}

// Reads the rows of `text` that are whole (all of them when `atEnd`: the text is the end of the
// file), from the text itself: a large table is read without a copy of its lines. Returns the
// bytes read.
std::size_t read_table_rows(TextReading& reading, TableRows& rows, const std::string& text,
                            bool atEnd) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = start;
        while (stop < text.size() && text[stop] != '\n' && text[stop] != '\r') {
            stop++;
        }
        // A row not yet ended, or a CR whose LF may follow.
        if (!atEnd && (stop == text.size() || (text[stop] == '\r' && stop + 1 == text.size()))) {
            break;
        }
        std::size_t next = stop;
        if (next < text.size()) {
            next += text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n' ? 2 : 1;
        }
        read_table_row(reading, rows, text.data() + start, text.data() + stop);
        start = next;
    }
    return start;
}

// True when `text` (a whole text, or its beginning) is a table: its first line that is not blank
// holds a tab and is no line of moves.
bool looks_like_table(const std::string& text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t stop = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string line = text.substr(start, stop - start);
        if (!is_blank_line(line.c_str()) || stop == text.size()) {
            return line.find('\t') != std::string::npos && !holds_moves(line);
        }
        start = stop + 1;
    }
}

TextReading start_file(SolutionSet& set, const std::string& path) {
    TextReading reading{set, static_cast<uint32_t>(set.files.size()), {}};
    SolutionFile file;
    file.path = path;
    set.files.push_back(file);
    return reading;
}

void read_lines(TextReading& reading, const LineSource& source) {
    bool collection = false;
    for (const std::string& line : source.lines) {
        collection = collection || is_level_line(line.c_str());
    }
    const int count = line_count(source);
    for (int i = 0; i < count; i++) {
        const std::string& line = source_line(source, i);
        if (too_long(reading, line, i + 1)) {
            continue;
        }
        std::string moves;
        if (is_heading(line, moves)) {
            const int heading = i;
            std::string more;
            while (i + 1 < count && source_line(source, i + 1).size() <= maxSolutionLineBytes &&
                   take_moves(source_line(source, i + 1), more)) {
                moves += more;
                more.clear();
                i++;
            }
            if (moves.empty()) {
                pass_over(reading, heading + 1, "the solution heading is followed by no moves");
            } else {
                add_solution(reading, heading + 1, moves);
            }
        } else if (!collection && take_moves(line, moves)) {
            add_solution(reading, i + 1, moves);
        }
    }
}

}  // namespace

void read_solution_text(const std::string& text, const std::string& path, SolutionTextKind kind,
                        SolutionSet& set) {
    TextReading reading = start_file(set, path);
    if (kind == solutionTextTable || looks_like_table(text)) {
        TableRows rows;
        read_table_rows(reading, rows, text, true);
    } else {
        read_lines(reading, split_lines(text));
    }
}

bool is_solution_file_name(const std::string& name) {
    for (const char* ending : {"txt", "xsb", "sok", "tsv", "lurd"}) {
        if (has_ending(name, ending)) {
            return true;
        }
    }
    return false;
}

namespace {

bool read_one(const std::string& path, SolutionSet& set, std::string& error) {
    PlainFile file;
    if (!open_plain_file(path, file)) {
        error = "cannot read the solutions \"" + path + "\"";
        return false;
    }
    if (file.size > maxSolutionFileBytes) {
        close_plain_file(file);
        error = format_text("the solutions \"%s\" are larger than %llu bytes", path.c_str(),
                            static_cast<unsigned long long>(maxSolutionFileBytes));
        return false;
    }
    // A table is read as it comes, a piece at a time; any other text whole (collection files are
    // small), and so is text that starts with a byte-order mark, which is decoded first.
    constexpr std::size_t piece = 1 << 20;
    std::string text;
    std::vector<char> buffer(piece);
    bool decided = false;
    bool streamed = false;
    TableRows rows;
    TextReading reading{set, 0, {}};
    uint64_t total = 0;
    for (;;) {
        const std::ptrdiff_t count = read_plain_file(file, buffer.data(), buffer.size());
        if (count < 0) {
            close_plain_file(file);
            error = "cannot read the solutions \"" + path + "\"";
            return false;
        }
        total += static_cast<uint64_t>(count);
        text.append(buffer.data(), static_cast<std::size_t>(count));
        const bool atEnd = count == 0 || total > maxSolutionFileBytes;
        if (!decided && (text.size() >= piece || atEnd)) {
            decided = true;
            const bool marked = text.compare(0, 2, "\xFF\xFE") == 0 ||
                                text.compare(0, 2, "\xFE\xFF") == 0 ||
                                text.compare(0, 3, "\xEF\xBB\xBF") == 0;
            streamed = !marked && (has_ending(path, "tsv") || looks_like_table(text));
            if (streamed) {
                reading.file = start_file(set, path).file;
            }
        }
        if (streamed) {
            text.erase(0, read_table_rows(reading, rows, text, atEnd));
        }
        if (atEnd) {
            break;
        }
    }
    close_plain_file(file);
    if (!streamed) {
        read_solution_text(decode_text(text), path,
                           has_ending(path, "tsv") ? solutionTextTable : solutionTextAny, set);
    }
    if (set.solutions.size() > maxSolutions) {
        error = format_text("more than %llu solutions: give fewer at a time",
                            static_cast<unsigned long long>(maxSolutions));
        return false;
    }
    return true;
}

}  // namespace

bool read_solution_files(const std::string& path, SolutionSet& set, std::string& error) {
    if (!is_folder(path)) {
        return read_one(path, set, error);
    }
    std::vector<FolderEntry> listed;
    if (!list_folder(path, listed)) {
        error = "cannot list the folder of solutions \"" + path + "\"";
        return false;
    }
    std::vector<std::string> names;
    for (const FolderEntry& entry : listed) {
        if (!entry.isFolder && is_solution_file_name(entry.name)) {
            names.push_back(entry.name);
        }
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!read_one(path + path_separator() + name, set, error)) {
            return false;
        }
    }
    return true;
}

std::string solution_place(const SolutionSet& set, const Solution& solution) {
    return "\"" + set.files[solution.file].path + "\", line " + std::to_string(solution.line);
}

std::string solution_problem_text(const SolutionSet& set, const SolutionProblem& problem) {
    return "\"" + set.files[problem.file].path + "\", line " + std::to_string(problem.line) + ": " +
           problem.reason + "; passed over";
}
