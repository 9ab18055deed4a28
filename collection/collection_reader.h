// collection_reader.h: reads a collection file line by line and cuts it into levels: the reader
// both readers share (open, close, the level check) and the literal reader (literal_reader.cpp),
// which the fast reader (fast_collection_reader.h) must equal.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/limits.h"
#include "base/text_decoding.h"
#include "grid/level.h"

// A file read byte by byte with one byte of push-back and a sticky end-of-file indicator. Its
// bytes are the file's text as decoded by `decoder` (no UTF-8 mark, UTF-16 made UTF-8).
struct ByteFile {
    PlainFile file;
    TextDecoder decoder;
    std::vector<unsigned char> buffer;
    std::size_t position = 0;
    std::size_t length = 0;
    bool endOfFile = false;
};

// Reads one line into `buffer` (at most size - 1 bytes and a NUL), turning its line end (CR,
// LF, CR LF or LF CR) into one LF. Returns `buffer` when a byte was stored, else nullptr.
char* read_line(char* buffer, int size, ByteFile* file);

enum ReadResult {
    readLevel,
    readEndOfFile,
    // A tab or vertical tab in a level row.
    readTabError,
    // A level row of MAX_LEVEL_SIZE - 1 characters or more.
    readRowTooLong,
    // A level of more than MAX_LEVEL_SIZE rows.
    readTooManyRows,
    // A stop was asked while a long stretch of lines between levels was skipped.
    readStopped,
};

// The verdict on a level's pieces, by the numbers the reports have always used.
enum LevelCheck {
    levelValid = 0,
    levelTwoPlayers = 1,
    levelMoreBoxes = 2,
    levelMoreGoals = 3,
    levelNoPlayer = 4,
};

// What read_next_level found. `level` belongs to the caller; `endLine` and `errorText` point
// into the reader's buffers and stay valid until the next read. A row error fills errorLine and
// errorText, and, when the reader keeps going, the level's lines, number and end line too.
struct LevelRead {
    Level* level = nullptr;
    LevelCheck code = levelValid;
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    int64_t levelNumber = 0;
    const char* endLine = "";
    // For the errors: the 1-based line number and the text of the offending row.
    int64_t errorLine = 0;
    const char* errorText = "";
};

// One open collection file, its working grid and its counters.
struct CollectionReader {
    ByteFile file;
    char line[MAX_LEVEL_SIZE];
    char* grid = nullptr;
    int row = 0;
    int column = 0;
    int longestRow = 0;
    int leftmost = MAX_LEVEL_SIZE;
    int rightmost = 0;
    int64_t lineCounter = 0;
    int64_t levelNumber = 0;
    // Requests to stop (nonzero), looked at while long stretches between levels are skipped
    // (a huge log, a file of one endless line): the user's, and the reader's own (the search
    // that reads ahead no longer wants the levels); none when null.
    const std::atomic<int>* stop = nullptr;
    const std::atomic<int>* leave = nullptr;
    // When set, read_next_level_fast hands the cells of a level it read here, `rows` rows of
    // `cols` cells, each `stride` bytes after the one before, instead of copying them into a
    // level of their own (LevelRead::level then stays null). The cells are the reader's own
    // until the next read.
    std::function<void(const char* cells, int32_t stride, int32_t rows, int32_t cols)> takeCells;
    // When set, read_next_level_fast hands betweenLine only the lines that hold a title or
    // author marker (holds_marker), and leaves a level's endLine empty when its end line holds
    // none: for a reader whose caller shows no other line. The lines are looked at where they
    // were read, before any copy.
    bool markerLinesOnly = false;
    // When set, a row error (a tab, a row or a level too large) passes over the rest of its
    // level: the read goes on to the level's end as its rows would have been read, counts the
    // level, and returns the error with the level's first and last lines, its number and its end
    // line; the caller may read on. When clear, the reader is left where the error was met.
    bool keepGoing = false;
    // The offending row of a row error met while keepGoing is set, as LevelRead::errorText.
    char errorRow[MAX_LEVEL_SIZE];
};

// True when either request to stop of `reader` is made.
inline bool reader_stop_asked(const CollectionReader* reader) {
    return (reader->stop != nullptr && reader->stop->load(std::memory_order_relaxed) != 0) ||
           (reader->leave != nullptr && reader->leave->load(std::memory_order_relaxed) != 0);
}

// Opens the collection file at `path`; nullptr when it cannot be opened or is no plain file
// (a folder, a named pipe) by the time it is opened. Released with close_collection.
CollectionReader* open_collection(const char* path);
// Reads on to the next level. Every line between levels that is not a level line is passed
// to `betweenLine`.
ReadResult read_next_level(CollectionReader* reader, LevelRead* result,
                           const std::function<void(const char*)>& betweenLine);
void close_collection(CollectionReader* reader);

LevelCheck validate_level(const Level* level);
// The report text of a validity code, ended with CR LF.
const char* validity_reason(LevelCheck code);
