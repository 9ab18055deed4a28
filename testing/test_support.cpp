// test_support.cpp: helpers shared by the core tests.
#include "testing/test_support.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "report/tiles.h"
#include "search/run_control.h"
#include "search/search_run.h"

namespace fs = std::filesystem;

// Gives the core tests their fixtures: fresh state, run requests, a sink that copies what a run
// reports, the expected texts, and conversions between rows, levels, patterns and files. A test
// starts from reset_core_state, which makes the scratch folder that test_request then builds its
// paths from, so the reset must come first. A request goes to run_request or to Begin Search, and
// what the run reports can be collected through recording_sink. The state shared by these steps is
// the globals testRun, recorded, searchOptions and runControl, so changes made to them last until
// the next reset.
TestRunSettings testRun;

// Each call makes another scratch folder and leaves the earlier one on disk. The slash at the end
// is part of programFolder's contract, because test_request appends file names to it directly.
// Hooks set in recorded are dropped here too, so a test has to set them after the reset.
void reset_core_state() {
    reset_search_options();
    reset_run_control();
    recorded = RecordedFrontend{};
    testRun = TestRunSettings{};
    testRun.programFolder = make_temp_folder() + "/";
}

// The options and the path limit are copied at the time of the call, so a test must change
// searchOptions or testRun before it asks for the request.
RunRequest test_request(const std::string& folder, CompiledPattern pattern) {
    RunRequest request;
    request.folder = folder;
    request.options = searchOptions;
    request.pattern = std::move(pattern);
    request.resultsPath = testRun.programFolder + "output.html";
    request.tileFolder = testRun.programFolder;
    request.maxPathLength = testRun.maxPathLength;
    return request;
}

void run_request(RunRequest& request) {
    // Begin Search is bypassed here, so the flag is set by hand. Without it a stop_search called
    // from a hook during the run would be ignored.
    runControl.running = 1;
    run_search(request);
}

namespace {

// Strips whatever mix of CR and LF stands at the end, so "bad row\r\n" becomes "bad row". Line
// ends inside the text stay, and a text of nothing else becomes empty.
std::string without_line_end(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Copies the cells and texts out of the report, so the record does not depend on the report's
// pointers after the callback returns. A null invalidReason leaves the string empty, which is how
// a test tells a match from an invalid level; null hits leave the list empty.
void record_level(void* self, const LevelReport& report) {
    RecordedReport level;
    level.path = report.path;
    level.firstLine = report.firstLine;
    level.lastLine = report.lastLine;
    level.levelNumber = report.levelNumber;
    if (report.invalidReason != nullptr) {
        level.invalidReason = without_line_end(report.invalidReason);
    }
    level.rows = level_rows(report.level);
    level.match = report.match;
    level.percentage = report.percentage;
    level.fromMoves = report.fromMoves;
    level.solves = report.solves;
    if (report.hits != nullptr) {
        for (const PatternHit& hit : *report.hits) {
            level.hits.push_back(
                {hit.name, hit.match, hit.percentage, hit.normalized, hit.fromMoves, hit.solves});
        }
    }
    static_cast<RecordedReports*>(self)->levels.push_back(level);
}

void record_line(void* self, const char* text) {
    // A line belongs to the level reported last, so the order of the sink's calls matters. One
    // that comes before the first level has no owner and is dropped.
    RecordedReports& reports = *static_cast<RecordedReports*>(self);
    if (!reports.levels.empty()) {
        reports.levels.back().shownLines.push_back(without_line_end(text));
    }
}

void record_file_end(void* self) { static_cast<RecordedReports*>(self)->filesEnded++; }

void record_end(void* self, const RunTotals& totals) {
    static_cast<RecordedReports*>(self)->ends.push_back(totals);
}

}  // namespace

ReportSink recording_sink(RecordedReports& reports) {
    ReportSink sink;
    // The sink keeps only this address, so `reports` must outlive the run and must not be moved
    // meanwhile.
    sink.self = &reports;
    sink.levelReported = record_level;
    sink.lineAfterMatch = record_line;
    sink.fileEnds = record_file_end;
    sink.runEnds = record_end;
    return sink;
}

const std::string searchBeginsLine = "\r\nSearching process begins.\r\n";
const std::string searchEndsLine = "\r\nSearching process ends.\r\n";
const std::string searchStoppedLine = "\r\nSearching process was stopped by user.\r\n";
const std::string noPlainLurdLine =
    "\r\nCan't find LURD format, trying to read Chinese LURD format...\r\n";
const std::string noChineseLurdLine =
    "\r\nCan't find Chinese LURD format, trying to read arrow LURD format...\r\n";
const std::string noArrowLurdLine = "\r\nCan't find arrow LURD format\r\n";
// The order of definition matters: strings in one source file are built from top to bottom, so the
// three parts must stand above their sum.
const std::string noMoveStringText = noPlainLurdLine + noChineseLurdLine + noArrowLurdLine;

namespace {

// The match head with `mark` before each of its parts.
std::string match_report(const std::string& mark, long long matched, const std::string& percent,
                         long long first, long long last, const std::string& path,
                         long long number) {
    // There is no line end after the closing bracket; the rendering that follows supplies it. The
    // percentage comes in as text, so no rounding happens here.
    return "\r\n" + mark + "matchedCount = " + std::to_string(matched) + "\r\n" + mark +
           "Matched " + percent + "%.\r\n" + mark + "We have a matched level from line number " +
           std::to_string(first) + " to " + std::to_string(last) + " in the file\r\n\"" + path +
           "\"\r\n" + mark + "(Level " + std::to_string(number) + " in the file.)";
}

}  // namespace

std::string pane_match_report(long long matched, const std::string& percent, long long first,
                              long long last, const std::string& path, long long number) {
    return match_report("", matched, percent, first, last, path, number);
}

std::string page_match_report(long long matched, const std::string& percent, long long first,
                              long long last, const std::string& path, long long number) {
    return "<br><hr>\n" + match_report("<p>", matched, percent, first, last, path, number);
}

// The row "@$." gives two line ends, the row, and two line ends again. Placed after a match head,
// the first pair ends the head's last line and leaves one blank line.
std::string text_rendering(const Rows& rows) {
    std::string text = "\r\n";
    for (const std::string& row : rows) {
        text += "\r\n" + row;
    }
    return text + "\r\n\r\n";
}

std::string html_rendering(const Rows& rows) {
    std::string html = "<br>";
    for (const std::string& row : rows) {
        for (char cell : row) {
            // A cell without a tile adds no picture, but it still appears in the preformatted copy
            // below.
            if (const char* file = tile_file(cell)) {
                html += "<img src=\"" + std::string(file) + "\">";
            }
        }
        html += "<br>\n";
    }
    html += "\n\n<pre>\n\n";
    for (const std::string& row : rows) {
        html += row + "\n";
    }
    return html + "\n</pre><br>\n";
}

// Skips the text readers, so the rows are not checked for bad characters or size. The pattern
// takes ownership of the new level at once, and the counting only borrows it.
CompiledPattern pattern_from_rows(const Rows& rows, const SearchOptions& options) {
    CompiledPattern pattern;
    pattern.currentPattern.reset(level_from_rows(rows));
    count_pattern_cells(pattern, pattern.currentPattern.get());
    make_pattern_variants(pattern);
    derive_match_counts(pattern, options);
    return pattern;
}

// The caller owns the result. Cells lie row after row with the longest row's length as the stride:
// for "##" and "#" the width is 2, the second row starts at cell 2, and cell 3 keeps the floor
// that clear_level put there.
Level* level_from_rows(const std::vector<std::string>& rows) {
    std::size_t width = 0;
    for (const std::string& row : rows) {
        width = std::max(width, row.size());
    }
    Level* level = allocate_level(static_cast<int32_t>(rows.size()), static_cast<int32_t>(width));
    clear_level(level);
    for (std::size_t r = 0; r < rows.size(); r++) {
        rows[r].copy(level->cells + r * width, rows[r].size());
    }
    return level;
}

std::vector<std::string> padded_rows(std::vector<std::string> rows) {
    std::size_t width = 0;
    for (const std::string& row : rows) {
        width = std::max(width, row.size());
    }
    for (std::string& row : rows) {
        row.resize(width, ' ');
    }
    return rows;
}

std::vector<std::string> level_rows(const Level* level) {
    std::vector<std::string> rows;
    for (int32_t r = 0; r < level->rows; r++) {
        // Cells have no terminator between rows, so each length is given explicitly. The cast
        // comes before the multiplication so that the offset is not computed in 32 bits.
        rows.emplace_back(level->cells + static_cast<std::size_t>(r) * level->cols,
                          static_cast<std::size_t>(level->cols));
    }
    return rows;
}

std::string make_temp_folder() {
    static std::atomic<int> counter{0};
    const fs::path base = fs::temp_directory_path() / "boxhound-tests";
    for (;;) {
        fs::path folder =
            base / (std::to_string(static_cast<long long>(
                        std::chrono::steady_clock::now().time_since_epoch().count())) +
                    "-" + std::to_string(counter++));
        std::error_code error;
        // True only when the folder was newly created. If the name already exists the loop tries
        // again with the next counter value, so two callers never share a folder.
        if (fs::create_directories(folder, error)) {
            return folder.generic_u8string();
        }
    }
}

std::string path_in(const std::string& folder, const std::string& relative) {
    std::string path = folder + path_separator() + relative;
    // Starts behind `folder`, whose own separators stay as the caller wrote them. With a backslash
    // as separator, "a/b.txt" is joined as "a\b.txt".
    for (std::size_t at = folder.size(); at < path.size(); at++) {
        if (path[at] == '/') {
            path[at] = path_separator();
        }
    }
    return path;
}

void write_file(const std::string& path, const std::string& bytes) {
    // Binary mode keeps CR LF and lone LF exactly as the test spelled them, which tests of line
    // ends and line numbers need. An existing file is replaced.
    std::ofstream file(fs::u8path(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
    std::ifstream file(fs::u8path(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string read_text_file(const std::string& path) {
    std::ifstream file(fs::u8path(path));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Both dimensions must be at least 3, so that there is an inside, and wallOneIn must be positive.
// The draws use plain remainders of the generator, so a seed does not depend on a library's
// distributions. Nothing checks that the room can be solved.
std::vector<std::string> random_walled_room(std::mt19937& random, int rows, int cols,
                                            int wallOneIn) {
    std::vector<std::string> room(static_cast<std::size_t>(rows),
                                  std::string(static_cast<std::size_t>(cols), '#'));
    for (int r = 1; r < rows - 1; r++) {
        for (int c = 1; c < cols - 1; c++) {
            room[r][c] = random() % static_cast<unsigned>(wallOneIn) == 0 ? '#' : ' ';
        }
    }
    const int boxes = 2 + static_cast<int>(random() % 3);
    // Counts only successful placements; a draw that hits a wall or a taken cell is repeated. With
    // 2 boxes there are 5 placements: 0 is the player, 1 and 2 are boxes, 3 and 4 are goals. Four
    // boxes need 9 free cells, and the loop does not end if the inside has fewer than it needs.
    for (int placed = 0; placed < 2 * boxes + 1;) {
        char& cell = room[1 + random() % (rows - 2)][1 + random() % (cols - 2)];
        if (cell == ' ') {
            cell = placed == 0 ? '@' : placed <= boxes ? '$' : '.';
            placed++;
        }
    }
    return room;
}
