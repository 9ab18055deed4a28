// export_sink.cpp: writes the levels a run reports as a collection file.
#include "report/export_sink.h"

#include "grid/markers.h"

namespace {

// Turns the events of a run into the text of a collection file. A valid level's rows are written
// as soon as it is reported, while its source line waits in the shared ExportFile, so that title
// and author lines arriving later land between the two. The next reported level, the end of a file
// or the end of the run then writes the waiting line. export_level produces the same layout in one
// call.
ExportFile& export_of(void* self) { return *static_cast<ExportFile*>(self); }

void put(ExportFile& file, const std::string& text) {
    if (!file.failed && std::fwrite(text.data(), 1, text.size(), file.file) != text.size()) {
        file.failed = true;
    }
}

// Ends the level written last: its source line and the blank line between levels.
void close_level(ExportFile& file) {
    if (file.open) {
        put(file, file.source + "\n");
        file.open = false;
    }
}

void level_reported(void* self, const LevelReport& report) {
    ExportFile& file = export_of(self);
    // Closed even when the new level is invalid, so that lines shown after an invalid level find
    // nothing open and are dropped instead of joining the level before it.
    close_level(file);
    if (report.invalidReason != nullptr) {
        return;
    }
    put(file, export_rows(report.asRead != nullptr ? report.asRead : report.level));
    file.source = export_source_line(report.path, report.levelNumber);
    file.open = true;
    file.levels++;
}

void line_after_match(void* self, const char* text) {
    ExportFile& file = export_of(self);
    if (!file.open || !holds_marker(text)) {
        return;
    }
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    put(file, line + "\n");
}

void file_ends(void* self) { close_level(export_of(self)); }

void run_ends(void* self, const RunTotals&) {
    ExportFile& file = export_of(self);
    close_level(file);
    // fwrite may leave text in the stream's buffer, so a full disk can first show here.
    if (!file.failed && std::fflush(file.file) != 0) {
        file.failed = true;
    }
}

}  // namespace

std::string export_source_line(const char* path, int64_t levelNumber) {
    std::string line = "; From \"";
    for (const char* at = path; *at != '\0'; at++) {
        // Unsigned, because bytes from 0x80 up (as in UTF-8 names) are negative where char is
        // signed and would be replaced as control characters.
        const unsigned char c = static_cast<unsigned char>(*at);
        line += c < 0x20 || c == 0x7f ? '?' : *at;
    }
    line += "\", level " + std::to_string(levelNumber) + "\n";
    return line;
}

std::string export_rows(const Level* level) {
    std::string rows;
    for (int32_t r = 0; r < level->rows; r++) {
        const char* row = level->cells + static_cast<int64_t>(r) * level->cols;
        int32_t length = level->cols;
        while (length > 0 && row[length - 1] == ' ') {
            length--;
        }
        rows.append(row, static_cast<std::size_t>(length));
        rows += '\n';
    }
    return rows;
}

void export_level(ExportFile& file, const Level* level, const std::string& after, const char* path,
                  int64_t levelNumber) {
    close_level(file);
    put(file, export_rows(level));
    put(file, after);
    put(file, export_source_line(path, levelNumber));
    put(file, "\n");
    file.levels++;
}

ReportSink export_sink(ExportFile& file) {
    ReportSink sink;
    sink.self = &file;
    sink.levelReported = level_reported;
    sink.lineAfterMatch = line_after_match;
    sink.fileEnds = file_ends;
    sink.runEnds = run_ends;
    return sink;
}
