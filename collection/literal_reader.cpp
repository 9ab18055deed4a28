// literal_reader.cpp: the literal collection reader: reads a collection file byte by byte and
// line by line, whatever its line ends, and cuts it into levels on the working grid, counting
// lines and levels for the reports. The fast reader (fast_collection_reader.cpp) must read
// every file as this one does; the tests and the benchmark's first round compare them.
#include <cstring>

#include "base/text_decoding.h"
#include "collection/collection_reader.h"
#include "grid/xsb_symbols.h"

namespace {

// How many pieces of at most MAX_LEVEL_SIZE - 1 bytes are skipped between two looks at the
// stop request: about half a megabyte.
constexpr int64_t piecesBetweenStopChecks = 1024;

// The next byte of the file, or -1 (and the end-of-file indicator set) when none is left.
int read_byte(ByteFile* file) {
    if (file->position == file->length) {
        if (file->endOfFile) {
            return -1;
        }
        file->length =
            read_decoded(file->file, file->decoder, file->buffer.data(), file->buffer.size());
        file->position = 0;
        if (file->length == 0) {
            file->endOfFile = true;
            return -1;
        }
    }
    return file->buffer[file->position++];
}

// Puts back the byte read last, so that it is read next.
void unread_byte(ByteFile* file) { file->position--; }

bool has_line_feed(const char* text) { return std::strchr(text, '\n') != nullptr; }

bool continues_level(const char* text) {
    return text[0] != '\0' && !is_blank_line(text) && is_level_line(text);
}

}  // namespace

char* read_line(char* buffer, int size, ByteFile* file) {
    int stored = 0;
    while (stored < size - 1 && !file->endOfFile) {
        const int byte = read_byte(file);
        if (byte < 0) {
            break;
        }
        if (byte == '\r' || byte == '\n') {
            const int pair = byte == '\r' ? '\n' : '\r';
            const int next = read_byte(file);
            if (next >= 0 && next != pair) {
                unread_byte(file);
            }
            buffer[stored++] = '\n';
            break;
        }
        buffer[stored++] = static_cast<char>(byte);
    }
    buffer[stored] = '\0';
    return stored > 0 ? buffer : nullptr;
}

namespace {

// Forgets the level in progress: its rows go back to spaces.
void reset_grid(CollectionReader* reader) {
    // A level dropped in the middle of a row has stored part of that row too.
    const int usedRows = reader->row + (reader->column > 0 ? 1 : 0);
    fill_spaces(reader->grid, usedRows, reader->longestRow, MAX_LEVEL_SIZE);
    reader->row = 0;
    reader->column = 0;
    reader->longestRow = 0;
}

// Reads on to the end of the level whose row `line` (in the line buffer) met an error, as the
// level's rows would have been read, and counts the level. `lineCounted` says whether that row
// was counted already (only an over-long first row was not).
ReadResult pass_over_level(CollectionReader* reader, LevelRead* result, ReadResult error,
                           bool lineCounted) {
    char* line = reader->line;
    ByteFile* file = &reader->file;
    std::strcpy(reader->errorRow, line);
    // An over-long first row was not counted when the level began.
    result->firstLine += lineCounted ? 0 : 1;
    result->errorText = reader->errorRow;
    // An over-long row goes on in the pieces after it.
    bool rowOpen = !has_line_feed(line) && std::strlen(line) >= MAX_LEVEL_SIZE - 1;
    for (;;) {
        line[0] = '\0';
        read_line(line, MAX_LEVEL_SIZE, file);
        if (rowOpen) {
            if (has_line_feed(line) || file->endOfFile) {
                rowOpen = false;
                reader->lineCounter += lineCounted ? 0 : 1;
            }
            continue;
        }
        reader->lineCounter++;
        if (!continues_level(line)) {
            break;
        }
        rowOpen = !has_line_feed(line) && std::strlen(line) >= MAX_LEVEL_SIZE - 1;
        lineCounted = true;
    }
    result->lastLine = reader->lineCounter - 1;
    result->levelNumber = ++reader->levelNumber;
    result->endLine = line;
    return error;
}

ReadResult row_error(CollectionReader* reader, LevelRead* result, ReadResult error, int64_t line,
                     bool lineCounted = true) {
    result->errorLine = line;
    result->errorText = reader->line;
    reset_grid(reader);
    return reader->keepGoing ? pass_over_level(reader, result, error, lineCounted) : error;
}

}  // namespace

ReadResult read_next_level(CollectionReader* reader, LevelRead* result,
                           const std::function<void(const char*)>& betweenLine) {
    char* line = reader->line;
    ByteFile* file = &reader->file;
    if (file->endOfFile) {
        return readEndOfFile;
    }

    // Skip the lines between levels. A line whose text is empty because it starts with a NUL
    // byte is skipped like any other line that is not a level line.
    int64_t piecesSkipped = 0;
    do {
        if (++piecesSkipped % piecesBetweenStopChecks == 0 && reader_stop_asked(reader)) {
            return readStopped;
        }
        line[0] = '\0';
        read_line(line, MAX_LEVEL_SIZE, file);
        if (file->endOfFile) {
            break;
        }
        if (!is_level_line(line)) {
            betweenLine(line);
        }
        if (has_line_feed(line)) {
            reader->lineCounter++;
        }
    } while (is_blank_line(line) || !is_level_line(line));
    if (file->endOfFile) {
        return readEndOfFile;
    }

    result->firstLine = reader->lineCounter;
    reader->leftmost = MAX_LEVEL_SIZE;
    reader->rightmost = 0;
    // The first row was not counted when it came without its line end (an over-long piece).
    bool firstRow = true;
    do {
        if (reader->row >= MAX_LEVEL_SIZE) {
            return row_error(reader, result, readTooManyRows, reader->lineCounter);
        }
        if (!has_line_feed(line) && std::strlen(line) >= MAX_LEVEL_SIZE - 1) {
            return row_error(reader, result, readRowTooLong,
                             firstRow ? reader->lineCounter + 1 : reader->lineCounter, !firstRow);
        }
        char* gridRow = reader->grid + reader->row * MAX_LEVEL_SIZE;
        for (int i = 0; line[i] != '\0' && line[i] != '\n'; i++) {
            char c = line[i];
            if (c == '\t' || c == '\v') {
                return row_error(reader, result, readTabError, reader->lineCounter);
            }
            if (c == '_' || c == '-') {
                c = ' ';
            }
            if (c != ' ') {
                reader->leftmost = i < reader->leftmost ? i : reader->leftmost;
                reader->rightmost = i > reader->rightmost ? i : reader->rightmost;
            }
            gridRow[reader->column++] = c;
            if (reader->column > reader->longestRow) {
                reader->longestRow = reader->column;
            }
        }
        reader->column = 0;
        reader->row++;
        firstRow = false;
        line[0] = '\0';
        read_line(line, MAX_LEVEL_SIZE, file);
        reader->lineCounter++;
    } while (continues_level(line));

    result->lastLine = reader->lineCounter - 1;
    result->levelNumber = ++reader->levelNumber;
    result->level = allocate_and_copy_level_3(reader->grid, 0, reader->row - 1, reader->leftmost,
                                              reader->rightmost, MAX_LEVEL_SIZE);
    reset_grid(reader);
    result->code = validate_level(result->level);
    result->endLine = line;
    return readLevel;
}
