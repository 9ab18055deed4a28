// fast_collection_reader.cpp: cuts a collection file into levels with the line and level rules
// of read_next_level, but finds each line, classifies it and copies its cells in one pass over
// the file buffer, which it keeps filled far enough ahead for the longest line piece.
#include "collection/fast_collection_reader.h"

#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "grid/markers.h"

namespace {

// The most bytes one line read stores, and the bytes it may look at: those, the line end and
// the second byte of a two-byte line end.
constexpr int pieceLimit = MAX_LEVEL_SIZE - 1;
constexpr std::size_t lookAhead = MAX_LEVEL_SIZE + 1;
// How many pieces of at most MAX_LEVEL_SIZE - 1 bytes are skipped between two looks at the
// stop request: about half a megabyte.
constexpr int64_t piecesBetweenStopChecks = 1024;
// Bytes left unfilled at the end of the file buffer, so that a line's last bytes can be read
// sixteen at a time.
constexpr std::size_t bufferSlack = 16;

enum ByteClass : unsigned char {
    lineEndByte = 1,  // CR or LF
    nulByte = 2,      // ends the text of a line
    blankByte = 4,    // space, tab, vertical tab
    levelByte = 8,    // may stand in a level line
    wallByte = 16,    // '#'
    tabByte = 32,     // tab or vertical tab: an error in a level row
};

#if !defined(__SSE2__)
constexpr std::array<unsigned char, 256> make_byte_classes() {
    std::array<unsigned char, 256> classes{};
    classes['\r'] = lineEndByte;
    classes['\n'] = lineEndByte;
    classes[0] = nulByte;
    for (unsigned char c : {' ', '\t', '\v'}) {
        classes[c] |= blankByte;
    }
    for (unsigned char c : {'#', '*', '$', '@', '+', '-', '_', ' ', '.', '\t', '\v'}) {
        classes[c] |= levelByte;
    }
    classes['#'] |= wallByte;
    classes['\t'] |= tabByte;
    classes['\v'] |= tabByte;
    return classes;
}

constexpr std::array<unsigned char, 256> byteClasses = make_byte_classes();
#endif

// Players, goals and boxes of a cell, packed in fields of 21 bits: a level has at most
// 500 x 498 cells, so no field overflows into the next.
constexpr int goalShift = 21;
constexpr int boxShift = 42;
constexpr uint64_t fieldMask = (uint64_t{1} << 21) - 1;

#if !defined(__SSE2__)
constexpr std::array<uint64_t, 256> make_cell_counts() {
    std::array<uint64_t, 256> counts{};
    counts['@'] = 1;
    counts['+'] = 1 | uint64_t{1} << goalShift;
    counts['.'] = uint64_t{1} << goalShift;
    counts['*'] = uint64_t{1} << goalShift | uint64_t{1} << boxShift;
    counts['$'] = uint64_t{1} << boxShift;
    return counts;
}

constexpr std::array<uint64_t, 256> cellCounts = make_cell_counts();
#endif

#if defined(__SSE2__)
// Sixteen 0xFF bytes then sixteen zeros: loaded from byte 16 - n, the mask of a chunk's first n.
alignas(16) constexpr unsigned char laneMasks[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

// The sum of the sixteen bytes of `counts`.
inline uint64_t byte_sum(__m128i counts) {
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sums)) +
           static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
}
#endif

// Copies a level row of `length` cells into the working grid, "-" and "_" as floor, and returns
// its players, goals and boxes packed as in cellCounts. With SSE2 it goes sixteen cells at a
// time: the bytes read past the row lie in the file buffer's slack, and the cells written past
// it are spaces, in the row's own spare columns or the grid's spare row. `first` and `last`
// get the columns of its first and last cell that is not floor (a level row has a wall).
uint64_t copy_row(char* gridRow, const unsigned char* bytes, int length, int* first, int* last) {
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    __m128i players = _mm_setzero_si128();
    __m128i goals = _mm_setzero_si128();
    __m128i boxes = _mm_setzero_si128();
    *first = length;
    *last = -1;
    for (int i = 0; i < length; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const auto equal = [chunk](char c) { return _mm_cmpeq_epi8(chunk, _mm_set1_epi8(c)); };
        const int left = length - i;
        const __m128i inRow =
            left >= 16 ? _mm_set1_epi8(-1)
                       : _mm_loadu_si128(reinterpret_cast<const __m128i*>(laneMasks + 16 - left));
        const __m128i floor = _mm_or_si128(equal('-'), equal('_'));
        const __m128i cells =
            _mm_or_si128(_mm_andnot_si128(floor, chunk), _mm_and_si128(floor, space));
        const __m128i stored =
            _mm_or_si128(_mm_and_si128(inRow, cells), _mm_andnot_si128(inRow, space));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(gridRow + i), stored);
        const uint32_t cellBits =
            ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(stored, space))) & 0xffff;
        if (cellBits != 0) {
            *first = *first < length ? *first : i + __builtin_ctz(cellBits);
            *last = i + 31 - __builtin_clz(cellBits);
        }
        const __m128i playerOnGoal = equal('+');
        const __m128i boxOnGoal = equal('*');
        // A compare gives -1 in each lane it holds for: subtracting counts it.
        players =
            _mm_sub_epi8(players, _mm_and_si128(inRow, _mm_or_si128(equal('@'), playerOnGoal)));
        goals = _mm_sub_epi8(
            goals,
            _mm_and_si128(inRow, _mm_or_si128(_mm_or_si128(equal('.'), playerOnGoal), boxOnGoal)));
        boxes = _mm_sub_epi8(boxes, _mm_and_si128(inRow, _mm_or_si128(equal('$'), boxOnGoal)));
    }
    // A row has fewer than 16 * 255 cells, so no lane has overflowed.
    return byte_sum(players) | byte_sum(goals) << goalShift | byte_sum(boxes) << boxShift;
#else
    uint64_t counts = 0;
    *first = length;
    *last = -1;
    for (int i = 0; i < length; i++) {
        const unsigned char c = bytes[i];
        gridRow[i] = c == '-' || c == '_' ? ' ' : static_cast<char>(c);
        counts += cellCounts[c];
        if (gridRow[i] != ' ') {
            *first = *first < length ? *first : i;
            *last = i;
        }
    }
    return counts;
#endif
}

// One line as read_line would store it, still in the file buffer.
struct Line {
    const unsigned char* bytes;
    // Bytes stored before the line end, and those before the first NUL among them.
    int stored;
    int textLength;
    // The line end was read (read_line stores an LF).
    bool lineEnd;
    // The classes of the text's bytes, all of them and any of them.
    unsigned char allClasses;
    unsigned char anyClasses;
};

bool has_line_feed(const Line& line) { return line.lineEnd && line.textLength == line.stored; }
bool is_level(const Line& line) {
    return (line.allClasses & levelByte) != 0 && (line.anyClasses & wallByte) != 0;
}
bool is_blank(const Line& line) { return (line.allClasses & blankByte) != 0; }
// Whether the reader's caller is given `line`, a line between levels or a level's end line.
bool is_handed(const CollectionReader* reader, const Line& line) {
    return !reader->markerLinesOnly || holds_marker(reinterpret_cast<const char*>(line.bytes),
                                                    static_cast<std::size_t>(line.textLength));
}

// Makes at least lookAhead bytes available from the read position, or all the file has left.
void fill_ahead(ByteFile* file) {
    std::size_t left = file->length - file->position;
    if (left >= lookAhead || file->decoder.endOfFile) {
        return;
    }
    unsigned char* buffer = file->buffer.data();
    std::memmove(buffer, buffer + file->position, left);
    file->position = 0;
    while (left < lookAhead) {
        const std::size_t count = read_decoded(file->file, file->decoder, buffer + left,
                                               file->buffer.size() - bufferSlack - left);
        if (count == 0) {
            break;
        }
        left += count;
    }
    file->length = left;
}

// Reads one line as read_line(buffer, MAX_LEVEL_SIZE, file) does, setting the end-of-file
// indicator at the same moments, and describes it without copying it.
Line next_line(ByteFile* file) {
    Line line{nullptr, 0, 0, false, 0xff, 0};
    if (file->endOfFile) {
        return line;
    }
    fill_ahead(file);
    const unsigned char* bytes = file->buffer.data() + file->position;
    const std::size_t available = file->length - file->position;
    const int limit =
        available < static_cast<std::size_t>(pieceLimit) ? static_cast<int>(available) : pieceLimit;
    line.bytes = bytes;
    unsigned char all = 0xff;
    unsigned char any = 0;
    int i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, the classes that lines are told apart by: all blank, all level
    // bytes, any wall, any tab. Bytes past `limit` are read from the buffer's slack and ignored.
    // Once a byte that no level row has is met, the line's other classes are never asked for:
    // the rest of a title, a comment or a solution is only looked through for its end.
    while (i < limit) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const auto equal = [chunk](char c) { return _mm_cmpeq_epi8(chunk, _mm_set1_epi8(c)); };
        const auto bits = [](__m128i hits) {
            return static_cast<uint32_t>(_mm_movemask_epi8(hits));
        };
        const __m128i ends = _mm_or_si128(_mm_or_si128(equal('\r'), equal('\n')), equal('\0'));
        const int left = limit - i;
        const uint32_t inPiece = left >= 16 ? 0xffff : (uint32_t{1} << left) - 1;
        const uint32_t endBits = bits(ends) & inPiece;
        if ((all & levelByte) != 0) {
            const __m128i tab = _mm_or_si128(equal('\t'), equal('\v'));
            const __m128i blank = _mm_or_si128(tab, equal(' '));
            const __m128i wall = equal('#');
            const __m128i pieces = _mm_or_si128(_mm_or_si128(equal('*'), equal('$')),
                                                _mm_or_si128(equal('@'), equal('+')));
            const __m128i floors =
                _mm_or_si128(_mm_or_si128(equal('-'), equal('_')), _mm_or_si128(equal('.'), wall));
            const __m128i level = _mm_or_si128(_mm_or_si128(pieces, floors), blank);
            const uint32_t text = endBits != 0 ? (endBits & (0u - endBits)) - 1 : inPiece;
            if ((bits(blank) & text) != text) {
                all &= static_cast<unsigned char>(~blankByte);
            }
            if ((bits(level) & text) != text) {
                all &= static_cast<unsigned char>(~levelByte);
            }
            any |= (bits(wall) & text) != 0 ? wallByte : 0;
            any |= (bits(tab) & text) != 0 ? tabByte : 0;
        }
        i += endBits != 0 ? __builtin_ctz(endBits) : (left >= 16 ? 16 : left);
        if (endBits != 0) {
            break;
        }
    }
#else
    for (; i < limit; i++) {
        const unsigned char byteClass = byteClasses[bytes[i]];
        if ((byteClass & (lineEndByte | nulByte)) != 0) {
            break;
        }
        all &= byteClass;
        any |= byteClass;
    }
#endif
    line.textLength = i;
    line.allClasses = all;
    line.anyClasses = any;
    if (i < limit && bytes[i] == 0) {
        // The text ends at the NUL; the bytes up to the line end are still stored.
        while (i < limit && bytes[i] != '\r' && bytes[i] != '\n') {
            i++;
        }
    }
    line.stored = i;
    std::size_t consumed = static_cast<std::size_t>(i);
    if (i < limit) {
        line.lineEnd = true;
        const unsigned char pair = bytes[i] == '\r' ? '\n' : '\r';
        consumed++;
        if (consumed < available) {
            if (bytes[consumed] == pair) {
                consumed++;
            }
        } else {
            // The look-ahead for a second line-end byte met the end of the file.
            file->endOfFile = true;
        }
    } else if (limit < pieceLimit) {
        // The file ended before the line did.
        file->endOfFile = true;
    }
    file->position += consumed;
    return line;
}

// Puts the text of `line` in the reader's line buffer as read_line leaves it there.
const char* keep_text(CollectionReader* reader, const Line& line) {
    int length = line.textLength;
    if (length > 0) {
        std::memcpy(reader->line, line.bytes, static_cast<std::size_t>(length));
    }
    if (has_line_feed(line)) {
        reader->line[length++] = '\n';
    }
    reader->line[length] = '\0';
    return reader->line;
}

// Reads on to the end of the level whose row `line` met an error, as the level's rows would have
// been read, and counts the level, as the literal reader's pass_over_level does. `lineCounted`
// says whether that row was counted already (only an over-long first row was not).
ReadResult pass_over_level(CollectionReader* reader, LevelRead* result, Line line, ReadResult error,
                           bool lineCounted) {
    ByteFile* file = &reader->file;
    std::strcpy(reader->errorRow, reader->line);
    // An over-long first row was not counted when the level began.
    result->firstLine += lineCounted ? 0 : 1;
    result->errorText = reader->errorRow;
    // An over-long row goes on in the pieces after it.
    bool rowOpen = !has_line_feed(line) && line.textLength >= pieceLimit;
    for (;;) {
        line = next_line(file);
        if (rowOpen) {
            if (has_line_feed(line) || file->endOfFile) {
                rowOpen = false;
                reader->lineCounter += lineCounted ? 0 : 1;
            }
            continue;
        }
        reader->lineCounter++;
        if (!is_level(line) || is_blank(line)) {
            break;
        }
        rowOpen = !has_line_feed(line) && line.textLength >= pieceLimit;
        lineCounted = true;
    }
    result->lastLine = reader->lineCounter - 1;
    result->levelNumber = ++reader->levelNumber;
    result->endLine = is_handed(reader, line) ? keep_text(reader, line) : "";
    return error;
}

ReadResult drop_level(CollectionReader* reader, LevelRead* result, const Line& line,
                      ReadResult error, int64_t errorLine, bool lineCounted = true) {
    result->errorLine = errorLine;
    result->errorText = keep_text(reader, line);
    fill_spaces(reader->grid, reader->row, reader->longestRow, MAX_LEVEL_SIZE);
    reader->row = 0;
    reader->column = 0;
    reader->longestRow = 0;
    return reader->keepGoing ? pass_over_level(reader, result, line, error, lineCounted) : error;
}

// validate_level's verdict from the counts of the level's cells.
LevelCheck validity_code(uint64_t counts) {
    const uint64_t players = counts & fieldMask;
    const uint64_t goals = (counts >> goalShift) & fieldMask;
    const uint64_t boxes = (counts >> boxShift) & fieldMask;
    if (players > 1) {
        return levelTwoPlayers;
    }
    if (players == 0) {
        return levelNoPlayer;
    }
    if (boxes > goals) {
        return levelMoreBoxes;
    }
    return goals > boxes ? levelMoreGoals : levelValid;
}

}  // namespace

ReadResult read_next_level_fast(CollectionReader* reader, LevelRead* result,
                                const std::function<void(const char*)>& betweenLine) {
    ByteFile* file = &reader->file;
    if (file->endOfFile) {
        return readEndOfFile;
    }

    // Skip the lines between levels, looking at the stop request now and then on a long way.
    Line line;
    for (int64_t piecesSkipped = 1;; piecesSkipped++) {
        if (piecesSkipped % piecesBetweenStopChecks == 0 && reader_stop_asked(reader)) {
            return readStopped;
        }
        line = next_line(file);
        if (file->endOfFile) {
            break;
        }
        const bool level = is_level(line);
        if (!level && is_handed(reader, line)) {
            betweenLine(keep_text(reader, line));
        }
        if (has_line_feed(line)) {
            reader->lineCounter++;
        }
        if (level && !is_blank(line)) {
            break;
        }
    }
    if (file->endOfFile) {
        return readEndOfFile;
    }

    result->firstLine = reader->lineCounter;
    int leftmost = MAX_LEVEL_SIZE;
    int rightmost = 0;
    uint64_t counts = 0;
    bool firstRow = true;
    do {
        if (reader->row >= MAX_LEVEL_SIZE) {
            return drop_level(reader, result, line, readTooManyRows, reader->lineCounter);
        }
        if (!has_line_feed(line) && line.textLength >= pieceLimit) {
            return drop_level(reader, result, line, readRowTooLong,
                              firstRow ? reader->lineCounter + 1 : reader->lineCounter, !firstRow);
        }
        if ((line.anyClasses & tabByte) != 0) {
            return drop_level(reader, result, line, readTabError, reader->lineCounter);
        }
        char* gridRow = reader->grid + reader->row * MAX_LEVEL_SIZE;
        const int length = line.textLength;
        int first = 0;
        int last = 0;
        counts += copy_row(gridRow, line.bytes, length, &first, &last);
        leftmost = first < leftmost ? first : leftmost;
        rightmost = last > rightmost ? last : rightmost;
        reader->longestRow = length > reader->longestRow ? length : reader->longestRow;
        reader->row++;
        firstRow = false;
        line = next_line(file);
        reader->lineCounter++;
    } while (is_level(line) && !is_blank(line));

    result->lastLine = reader->lineCounter - 1;
    result->levelNumber = ++reader->levelNumber;
    if (reader->takeCells) {
        reader->takeCells(reader->grid + leftmost, MAX_LEVEL_SIZE, reader->row,
                          rightmost - leftmost + 1);
        result->level = nullptr;
    } else {
        result->level = allocate_and_copy_level_3(reader->grid, 0, reader->row - 1, leftmost,
                                                  rightmost, MAX_LEVEL_SIZE);
    }
    fill_spaces(reader->grid, reader->row, reader->longestRow, MAX_LEVEL_SIZE);
    reader->row = 0;
    reader->column = 0;
    reader->longestRow = 0;
    result->code = validity_code(counts);
    result->endLine = is_handed(reader, line) ? keep_text(reader, line) : "";
    return readLevel;
}
