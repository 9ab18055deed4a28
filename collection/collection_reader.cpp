// collection_reader.cpp: what both collection readers share: opening a collection file with its
// reader (kept from one file to the next), closing it, and the validity check of a level.
#include "collection/collection_reader.h"

#include <atomic>

#include "base/os.h"
#include "grid/xsb_symbols.h"

namespace {

constexpr std::size_t fileBufferSize = 128 * 1024;

// The reader of the file closed last, kept for the next file with its buffers: its working
// grid is all spaces, as after every level.
std::atomic<CollectionReader*> spareReader{nullptr};

}  // namespace

CollectionReader* open_collection(const char* path) {
    // Not a plain file any more (a folder, a named pipe) is not a file that can be read.
    PlainFile file;
    if (!open_plain_file(path, file)) {
        return nullptr;
    }
    CollectionReader* reader = spareReader.exchange(nullptr);
    if (reader == nullptr) {
        reader = new CollectionReader;
        reader->file.buffer.resize(fileBufferSize);
        // A spare row: the fast reader writes a row sixteen cells at a time.
        reader->grid = allocate_2d_char_array(MAX_LEVEL_SIZE + 1, MAX_LEVEL_SIZE);
        fill_spaces(reader->grid, MAX_LEVEL_SIZE + 1, MAX_LEVEL_SIZE, MAX_LEVEL_SIZE);
    }
    reader->file.file = file;
    reader->file.decoder.encoding = encodingUndecided;
    reader->file.decoder.raw.clear();
    reader->file.decoder.rawPosition = 0;
    reader->file.decoder.endOfFile = false;
    reader->stop = nullptr;
    reader->leave = nullptr;
    reader->takeCells = nullptr;
    reader->markerLinesOnly = false;
    reader->keepGoing = false;
    reader->file.position = 0;
    reader->file.length = 0;
    reader->file.endOfFile = false;
    reader->line[0] = '\0';
    reader->row = 0;
    reader->column = 0;
    reader->longestRow = 0;
    reader->leftmost = MAX_LEVEL_SIZE;
    reader->rightmost = 0;
    reader->lineCounter = 0;
    reader->levelNumber = 0;
    return reader;
}

void close_collection(CollectionReader* reader) {
    if (reader == nullptr) {
        return;
    }
    close_plain_file(reader->file.file);
    CollectionReader* previous = spareReader.exchange(reader);
    if (previous != nullptr) {
        free_2d_char_array(previous->grid);
        delete previous;
    }
}

LevelCheck validate_level(const Level* level) {
    int boxes = 0;
    int goals = 0;
    bool playerSeen = false;
    const std::size_t size = static_cast<std::size_t>(level->rows) * level->cols;
    for (std::size_t i = 0; i < size; i++) {
        const char c = level->cells[i];
        if (c == '@' || c == '+') {
            if (playerSeen) {
                return levelTwoPlayers;
            }
            playerSeen = true;
        }
        if (c == '.' || c == '+' || c == '*') {
            goals++;
        }
        if (c == '$' || c == '*') {
            boxes++;
        }
    }
    if (!playerSeen) {
        return levelNoPlayer;
    }
    if (boxes > goals) {
        return levelMoreBoxes;
    }
    if (goals > boxes) {
        return levelMoreGoals;
    }
    return levelValid;
}

const char* validity_reason(LevelCheck code) {
    switch (code) {
        case levelNoPlayer:
            return "this level has no player.\r\n";
        case levelTwoPlayers:
            return "this level has more than one player.\r\n";
        case levelMoreBoxes:
            return "this level has more boxes than goals.\r\n";
        default:
            return "this level has more goals than boxes.\r\n";
    }
}
