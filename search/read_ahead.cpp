// read_ahead.cpp: the search of a folder tree with its collection files read on a second
// thread. The reading thread walks the tree and cuts the files into levels, recording in order
// every step that the walk and the reader hand to a search: titles, lines for the pane, files
// opened, the lines that may follow a match, levels, row errors, the end of each file and
// entry. The search's own thread takes the steps batch by batch and handles each exactly as
// the search on one thread does, so that what it shows is the same, byte for byte. When the
// search falls behind, the reading thread matches levels too, while it waits.
#include "search/read_ahead.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/batch_queue.h"
#include "base/os.h"
#include "collection/fast_collection_reader.h"
#include "search/file_search.h"

namespace {

enum StepKind : uint8_t {
    // `text`: the path of a folder or file entered, to show as the title.
    stepTitle,
    // `text`: a line for the output pane, with its line end.
    stepSay,
    // `text`: the path of a collection file that was opened.
    stepFileBegins,
    // `text`: the path of a collection file that could not be opened.
    stepFileNotOpened,
    // `text`: a line between levels that a search shows when it follows a match.
    stepBetweenLine,
    // `read` and the level's cells; `text`: the line that ended the level when a search may
    // show it, else empty.
    stepLevel,
    // `read` and `result`; `text`: the offending row. With keepGoing, `read` holds the lines and
    // number of the level passed over, and the file goes on.
    stepRowError,
    // The file was read to its end (or the reading was stopped).
    stepFileEnds,
    // An entry of a folder is done: where a search looks at a stop request.
    stepEntryEnds,
    // The walk is over.
    stepWalkEnds,
};

// One step; its texts and cells lie in the bytes of its batch, at the offsets given. A step
// fills one cache line: the search's thread reads every step that the reading thread wrote,
// and the reading thread writes them again when the batch comes back.
struct ReadStep {
    // What the reader said of a level (the level itself, its end line and the error text are
    // kept in the batch's bytes).
    int64_t firstLine = 0;
    int64_t lastLine = 0;
    int64_t levelNumber = 0;
    int64_t errorLine = 0;
    std::size_t cells = 0;
    // A NUL-ended text, or noText for an empty one.
    std::size_t text = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    // A level the reading thread matched: its outcome's index in the batch's matches.
    int32_t matched = -1;
    StepKind kind = stepWalkEnds;
    // A ReadResult and a LevelCheck.
    uint8_t result = readLevel;
    uint8_t code = levelValid;
};
static_assert(sizeof(ReadStep) <= 64, "a step fills at most one cache line");

// The offset of an empty text: most levels have no end line to show.
constexpr std::size_t noText = ~std::size_t{0};

// What the reader said of the level or row error of `step`, without the level and the texts.
LevelRead level_read_of(const ReadStep& step) {
    LevelRead read;
    read.code = static_cast<LevelCheck>(step.code);
    read.firstLine = step.firstLine;
    read.lastLine = step.lastLine;
    read.levelNumber = step.levelNumber;
    read.errorLine = step.errorLine;
    return read;
}

// Bytes appended at the end of one block that grows as needed and is kept from one use to the
// next. Unlike a vector, it leaves the room it adds unwritten for the caller to fill.
struct ByteBlock {
    std::unique_ptr<char[]> block;
    std::size_t used = 0;
    std::size_t capacity = 0;

    std::size_t size() const { return used; }
    char* data() { return block.get(); }
    void clear() { used = 0; }
    // Room for `count` more bytes; where it starts.
    char* extend(std::size_t count) {
        if (capacity - used < count) {
            const std::size_t grown = std::max(capacity * 2, used + count);
            std::unique_ptr<char[]> larger(new char[grown]);
            if (used > 0) {
                std::memcpy(larger.get(), block.get(), used);
            }
            block = std::move(larger);
            capacity = grown;
        }
        char* const room = block.get() + used;
        used += count;
        return room;
    }
};

// Steps in reading order with their texts and cells in one block, kept from one use to the
// next: reading ahead allocates nothing per level once the batches have grown.
struct StepBatch {
    std::vector<ReadStep> steps;
    ByteBlock bytes;
    std::vector<LevelMatch> matches;
    // The library's patterns found in `matches`, all levels together.
    std::size_t finds = 0;
};

// A batch is handed over when it holds this many steps or bytes, or when the reading thread
// has held it this long (a slow disk must not keep found levels from the pane). The queue
// holds at most queuedBatches, which bounds the memory of a run whatever the tree.
constexpr std::size_t batchSteps = 1024;
constexpr std::size_t batchBytes = 256 * 1024;
constexpr std::size_t queuedBatches = 4;
constexpr std::chrono::milliseconds batchHold(10);
constexpr int levelsBetweenClockReads = 16;
// The most patterns of a library a batch holds found ahead: the reading thread matches no
// further ahead in a batch that holds this many, so that a large library with many patterns
// found a level keeps a batch's memory bounded too.
constexpr std::size_t batchFinds = 32 * 1024;

using StepQueue = BatchQueue<StepBatch>;

// The reading thread's side: the batch it fills.
struct StepRecorder {
    StepQueue* queue = nullptr;
    const RunRequest* request = nullptr;
    const RunControl* control = nullptr;
    StepBatch batch;
    std::chrono::steady_clock::time_point begun;
    int levelsSinceClock = 0;
    // Whether this thread may match levels for the search, and from which step of the batch.
    bool matches = false;
    std::size_t nextToMatch = 0;
    // The matcher's working room on this thread.
    LevelBoards boards;
};

// The reading thread matches levels of the batch it holds, from the first it has not matched,
// while the search has a full queue of batches to take (the pattern takes longer to match than
// the files to read): it would only wait, and the search then finds those levels matched. With
// `all`, it matches every level of the batch.
void match_ahead(StepRecorder& recorder, bool all) {
    StepQueue& queue = *recorder.queue;
    StepBatch& batch = recorder.batch;
    while (recorder.nextToMatch < batch.steps.size() && queue.left == 0 &&
           batch.finds < batchFinds &&
           (all || queue.queued.load(std::memory_order_relaxed) >= queuedBatches)) {
        ReadStep& step = batch.steps[recorder.nextToMatch++];
        if (step.kind != stepLevel ||
            !is_level_searched(recorder.request->options, level_read_of(step))) {
            continue;
        }
        // Normalize works in the batch's bytes and may make the level smaller.
        Level level = {batch.bytes.data() + step.cells, step.rows, step.cols};
        step.matched = static_cast<int32_t>(batch.matches.size());
        batch.matches.push_back(match_read_level(*recorder.request, &level, recorder.boards));
        batch.finds += batch.matches.back().finds.size();
        step.rows = level.rows;
        step.cols = level.cols;
    }
}

// Hands the batch over, waiting while the queue is full. False when the search takes no more.
bool hand_over(StepRecorder& recorder) {
    if (recorder.matches) {
        match_ahead(recorder, recorder.request->engine.readerMatchesAll);
    }
    const bool handedOver = hand_over_batch(*recorder.queue, recorder.batch);
    recorder.batch.steps.clear();
    recorder.batch.bytes.clear();
    recorder.batch.matches.clear();
    recorder.batch.finds = 0;
    recorder.nextToMatch = 0;
    return handedOver;
}

// Keeps `size` bytes from `from` in the batch; returns their offset.
std::size_t keep_bytes(StepBatch& batch, const char* from, std::size_t size) {
    const std::size_t offset = batch.bytes.size();
    std::memcpy(batch.bytes.extend(size), from, size);
    return offset;
}

std::size_t keep_text(StepBatch& batch, const char* text) {
    return text[0] == '\0' ? noText : keep_bytes(batch, text, std::strlen(text) + 1);
}

// Appends a step of `kind` to the batch, for the caller to fill in and then pass to
// step_recorded. Steps are filled in place, field by field: a step built aside and copied in
// whole made the copy wait on the stores that had just built it.
ReadStep& add_step(StepRecorder& recorder, StepKind kind) {
    StepBatch& batch = recorder.batch;
    if (batch.steps.empty()) {
        recorder.begun = std::chrono::steady_clock::now();
        recorder.levelsSinceClock = 0;
    }
    ReadStep& step = batch.steps.emplace_back();
    step.kind = kind;
    return step;
}

// Hands the batch over once the step added last is filled in, when the batch is full or has
// been held long enough.
void step_recorded(StepRecorder& recorder, StepKind kind) {
    const StepBatch& batch = recorder.batch;
    bool handOver = batch.steps.size() >= batchSteps || batch.bytes.size() >= batchBytes;
    // Reading the clock costs as much as recording a few levels, so it is read every few
    // levels: the wait it adds is the time those take to read from a buffer.
    if (!handOver && kind == stepLevel && ++recorder.levelsSinceClock == levelsBetweenClockReads) {
        recorder.levelsSinceClock = 0;
        handOver = std::chrono::steady_clock::now() - recorder.begun >= batchHold;
    }
    if (handOver) {
        hand_over(recorder);
    }
}

void record(StepRecorder& recorder, StepKind kind, const char* text = "") {
    const std::size_t kept = keep_text(recorder.batch, text);
    add_step(recorder, kind).text = kept;
    step_recorded(recorder, kind);
}

// Reads one collection file, opened by the walk, into steps, as search_opened_file reads it;
// true when the walk must end (a row error, or the search takes no more).
bool read_file(StepRecorder& recorder, const std::string& path, CollectionReader* reader) {
    if (reader == nullptr) {
        record(recorder, stepFileNotOpened, path.c_str());
        return false;
    }
    const std::atomic<int>& leave = recorder.queue->left;
    reader->stop = &recorder.control->stop;
    reader->leave = &leave;
    // A search shows only the lines with a title or author marker after a match, unless Debug
    // is on, when it shows every line: the reader hands over only the lines that may be shown.
    reader->markerLinesOnly = recorder.request->options.Debug == 0;
    reader->keepGoing = recorder.request->keepGoing;
    record(recorder, stepFileBegins, path.c_str());
    const std::function<void(const char*)> betweenLine = [&recorder](const char* text) {
        record(recorder, stepBetweenLine, text);
    };
    // Where the cells of the level being read went: straight from the reader into the batch.
    struct KeptCells {
        int32_t rows = 0;
        int32_t cols = 0;
        std::size_t offset = 0;
    } kept;
    reader->takeCells = [&recorder, &kept](const char* cells, int32_t stride, int32_t rows,
                                           int32_t cols) {
        ByteBlock& bytes = recorder.batch.bytes;
        kept.rows = rows;
        kept.cols = cols;
        kept.offset = bytes.size();
        const std::size_t width = static_cast<std::size_t>(cols);
        char* to = bytes.extend(static_cast<std::size_t>(rows) * width);
        for (int32_t r = 0; r < rows; r++) {
            std::memcpy(to, cells + static_cast<std::size_t>(r) * static_cast<std::size_t>(stride),
                        width);
            to += width;
        }
    };
    bool endsWalk = false;
    while (leave == 0) {
        LevelRead read;
        const ReadResult result = read_next_level_fast(reader, &read, betweenLine);
        if (result == readEndOfFile || result == readStopped) {
            break;
        }
        StepBatch& batch = recorder.batch;
        if (result != readLevel) {
            const std::size_t text = keep_text(batch, read.errorText);
            ReadStep& step = add_step(recorder, stepRowError);
            step.result = static_cast<uint8_t>(result);
            step.errorLine = read.errorLine;
            step.firstLine = read.firstLine;
            step.lastLine = read.lastLine;
            step.levelNumber = read.levelNumber;
            step.text = text;
            step_recorded(recorder, stepRowError);
            if (reader->keepGoing) {
                continue;
            }
            endsWalk = true;
            break;
        }
        const std::size_t text = keep_text(batch, read.endLine);
        ReadStep& step = add_step(recorder, stepLevel);
        step.code = static_cast<uint8_t>(read.code);
        step.firstLine = read.firstLine;
        step.lastLine = read.lastLine;
        step.levelNumber = read.levelNumber;
        step.rows = kept.rows;
        step.cols = kept.cols;
        step.cells = kept.offset;
        step.text = text;
        step_recorded(recorder, stepLevel);
    }
    // The reader is kept for the next file: it must not keep pointing into this call.
    reader->takeCells = nullptr;
    close_collection(reader);
    record(recorder, stepFileEnds);
    return endsWalk || leave != 0;
}

// What the reading thread is given.
struct ReadingWork {
    StepQueue* queue;
    const SearchRun* run;
    const std::string* folder;
};

// The body of the reading thread.
void read_tree(StepQueue* queue, const SearchRun* run, const std::string& folder) {
    StepRecorder recorder;
    recorder.queue = queue;
    recorder.request = &run->request;
    recorder.control = &run->control;
    // With Debug on, the matcher is the literal one and may write as it goes: only the
    // search's thread matches.
    // A filtered search, one that counts and one that keeps its levels as read (a pattern
    // that normalizes would change them) match on the search's thread alone: each level is
    // matched after what comes before it on that thread. A library's matching leaves the level
    // as read.
    const RunRequest& request = run->request;
    recorder.matches = request.options.Debug == 0 && !request.pattern.debug && !request.filtered &&
                       (!request.levelsAsRead || !request.library.empty()) && !request.stats;
    WalkSteps steps;
    steps.title = [&recorder](const std::string& path) {
        record(recorder, stepTitle, path.c_str());
    };
    steps.say = [&recorder](const std::string& text) { record(recorder, stepSay, text.c_str()); };
    steps.file = [&recorder](const std::string& path, CollectionReader* reader) {
        return read_file(recorder, path, reader);
    };
    steps.entryEnds = [&recorder, queue] {
        record(recorder, stepEntryEnds);
        return recorder.control->stop != 0 || queue->left != 0;
    };
    walk_tree(folder, run->walk, steps);
    record(recorder, stepWalkEnds);
    hand_over(recorder);
}

void run_reading_thread(void* work) {
    const ReadingWork& reading = *static_cast<const ReadingWork*>(work);
    read_tree(reading.queue, reading.run, *reading.folder);
}

// The search's side: the file in hand and what the steps so far decided.
struct StepSearch {
    SearchRun* run = nullptr;
    FileSearch file;
    std::string path;
    // The rest of the file is passed over, as a search on one thread stops reading it.
    bool leavingFile = false;
    bool endsRun = false;
    bool done = false;
};

void take_step(StepSearch& search, const ReadStep& step, StepBatch& batch) {
    const char* const text = step.text == noText ? "" : batch.bytes.data() + step.text;
    switch (step.kind) {
        case stepTitle:
            show_path_title(search.run->request.frontend, text);
            break;
        case stepSay:
            tell_passed_over(search.run->sinks, text);
            break;
        case stepFileBegins:
            search.file = FileSearch();
            search.path = text;
            search.leavingFile = false;
            begin_file_search(*search.run, text, search.file);
            break;
        case stepFileNotOpened:
            take_unopened_file(*search.run, text);
            break;
        case stepBetweenLine:
            if (!search.leavingFile) {
                take_between_line(*search.run, search.file, text);
            }
            break;
        case stepLevel:
            if (!search.leavingFile) {
                // The level is searched in the batch's bytes, which Normalize may change.
                Level level = {batch.bytes.data() + step.cells, step.rows, step.cols};
                LevelRead read = level_read_of(step);
                read.level = &level;
                read.endLine = text;
                const LevelMatch* matched =
                    step.matched >= 0 ? &batch.matches[static_cast<std::size_t>(step.matched)]
                                      : nullptr;
                search.leavingFile =
                    take_level(*search.run, search.path.c_str(), read, search.file, matched);
            }
            break;
        case stepRowError:
            if (!search.leavingFile) {
                LevelRead read = level_read_of(step);
                read.errorText = text;
                search.leavingFile =
                    !take_row_error(*search.run, search.path.c_str(), read,
                                    static_cast<ReadResult>(step.result), search.file);
            }
            break;
        case stepFileEnds:
            if (end_file_search(*search.run, search.path.c_str(), search.file) == fileEndsRun) {
                search.endsRun = true;
                search.done = true;
            }
            break;
        case stepEntryEnds:
            search.done = search.run->control.stop != 0;
            break;
        case stepWalkEnds:
            search.done = true;
            break;
    }
}

}  // namespace

bool search_folder_read_ahead(SearchRun& run, const std::string& folder, bool* endsRun) {
    StepQueue queue(queuedBatches);
    ReadingWork work{&queue, &run, &folder};
    Thread reading;
    if (!start_thread(run_reading_thread, &work, &reading)) {
        return false;
    }
    StepSearch search;
    search.run = &run;
    StepBatch batch;
    bool holdsBatch = false;
    while (!search.done) {
        take_batch(queue, batch, holdsBatch);
        holdsBatch = true;
        for (const ReadStep& step : batch.steps) {
            take_step(search, step, batch);
            if (search.done) {
                break;
            }
        }
    }
    leave_batches(queue);
    join_thread(reading);
    *endsRun = search.endsRun;
    return true;
}
