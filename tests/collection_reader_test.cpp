// Tests of the collection file reader: lines, levels, line numbers, row errors, validity.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "collection/collection_reader.h"
#include "collection/fast_collection_reader.h"
#include "core_test.h"

namespace {

// A copy of one level's result that outlives the level itself: the rows are turned into strings
// before the level is freed. The comparison takes in all six fields, so two lists of levels are
// equal only when rows, code, line numbers, level number and end line agree.
struct ReadLevelInfo {
    std::vector<std::string> rows;
    int code;
    int64_t firstLine;
    int64_t lastLine;
    int64_t levelNumber;
    std::string endLine;
    bool operator==(const ReadLevelInfo& other) const {
        return rows == other.rows && code == other.code && firstLine == other.firstLine &&
               lastLine == other.lastLine && levelNumber == other.levelNumber &&
               endLine == other.endLine;
    }
};

// A level that a row error passed over, as a reader that keeps going tells it.
struct PassedLevel {
    int error;
    int64_t firstLine;
    int64_t lastLine;
    int64_t levelNumber;
    int64_t errorLine;
    std::string errorText;
    std::string endLine;
    bool operator==(const PassedLevel& other) const {
        return error == other.error && firstLine == other.firstLine && lastLine == other.lastLine &&
               levelNumber == other.levelNumber && errorLine == other.errorLine &&
               errorText == other.errorText && endLine == other.endLine;
    }
};

// Everything one reader gave for a file, up to its first result that is not a level (or, when
// it keeps going, to the end of the file).
struct FileRead {
    std::vector<ReadLevelInfo> levels;
    std::vector<PassedLevel> passed;
    std::vector<std::string> between;
    // Stays at this value when the file could not be opened, so a test that expects the end of the
    // file or an error fails instead of passing on an empty result.
    ReadResult last = readLevel;
    int64_t errorLine = 0;
    std::string errorText;
    // The working grid was all spaces after the last read.
    bool gridBlank = false;
};

// The line end follows the last line too, so the text closes with one. An empty string in the list
// becomes an empty line, which is how the tests put a separator between two levels.
std::string lines_with(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

std::string repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; i++) {
        result += text;
    }
    return result;
}

class CollectionReaderTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        folder_ = make_temp_folder();
    }

    std::string file_with(const std::string& bytes) {
        // The counter gives every file of a test its own name, levels0.txt, levels1.txt and so on,
        // so a later fixture does not overwrite an earlier one. It starts at 0 in each test
        // because the framework builds a new fixture object for each.
        const std::string path = folder_ + "/levels" + std::to_string(files_++) + ".txt";
        write_file(path, bytes);
        return path;
    }

    // Reads `bytes` with the literal reader, checks that the fast reader gives exactly the
    // same, and returns what the literal one read.
    FileRead read_all(const std::string& bytes, bool keepGoing = false) {
        const std::string path = file_with(bytes);
        // Both readers get the same path one after the other, each through its own open and close,
        // so a difference can come only from the read function.
        const FileRead literal = read_all_with(path, read_next_level, false, keepGoing);
        const FileRead fast = read_all_with(path, read_next_level_fast, false, keepGoing);
        // EXPECT and not ASSERT: this function returns a value, which ASSERT does not allow, and
        // going on shows all the fields that differ in one run.
        EXPECT_EQ(fast.levels, literal.levels);
        EXPECT_EQ(fast.passed, literal.passed);
        EXPECT_EQ(fast.between, literal.between);
        EXPECT_EQ(fast.last, literal.last);
        EXPECT_EQ(fast.errorLine, literal.errorLine);
        EXPECT_EQ(fast.errorText, literal.errorText);
        EXPECT_EQ(fast.gridBlank, literal.gridBlank);
        return literal;
    }

    using ReadFunction = ReadResult (*)(CollectionReader*, LevelRead*,
                                        const std::function<void(const char*)>&);

    // Calls one read function until it gives a result that ends the file for this caller, and
    // copies each result before the next read. Both readers pass through this one loop, so what
    // they gave can be compared field by field.
    FileRead read_all_with(const std::string& path, ReadFunction read_next,
                           bool markerLinesOnly = false, bool keepGoing = false) {
        FileRead read;
        CollectionReader* reader = open_collection(path.c_str());
        if (reader == nullptr) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded by hand and the empty result goes back to the caller.
            ADD_FAILURE() << "cannot open the fixture";
            return read;
        }
        // Set only when asked for: a reader kept from the file before must come back without it.
        if (markerLinesOnly) {
            reader->markerLinesOnly = true;
        }
        reader->keepGoing = keepGoing;
        // The callback gets a C string, so the recorded text stops at the first NUL: a line of NUL
        // and "junk" is kept as an empty string. The text is copied here, so the list does not
        // depend on the reader's buffer afterwards.
        const auto betweenLine = [&read](const char* text) { read.between.emplace_back(text); };
        for (;;) {
            LevelRead level;
            read.last = read_next(reader, &level, betweenLine);
            // Whatever is neither a level, nor the end, nor a stop is a row error: a tab, a row
            // that is too long or too many rows. These are the results after which a reader that
            // keeps going can be asked for the next level.
            const bool rowError =
                read.last != readLevel && read.last != readEndOfFile && read.last != readStopped;
            if (keepGoing && rowError) {
                // The values are matched to the fields by position. Three line and level numbers
                // of the same type stand side by side, so a changed field order would still
                // compile and mix them up silently.
                read.passed.push_back({read.last, level.firstLine, level.lastLine,
                                       level.levelNumber, level.errorLine, level.errorText,
                                       level.endLine});
                continue;
            }
            // Without keepGoing a row error ends the loop here as well, and its line and text are
            // kept for the test. Levels read before the error stay in the list.
            if (read.last != readLevel) {
                read.errorLine = level.errorLine;
                read.errorText = level.errorText;
                break;
            }
            // The rows must be copied out before free_level, because the level is released in the
            // next step and the result outlives it.
            read.levels.push_back({level_rows(level.level), level.code, level.firstLine,
                                   level.lastLine, level.levelNumber, level.endLine});
            free_level(level.level);
        }
        if (read.last == readEndOfFile) {
            // Asking again after the end finds the end again and reads nothing.
            LevelRead again;
            // The same callback is passed again, so a line wrongly handed out after the end would
            // also land in the list of lines between levels and upset the comparisons there.
            EXPECT_EQ(read_next(reader, &again, betweenLine), readEndOfFile);
        }
        // One cell that is not a space turns this false for good. The whole grid is scanned, not
        // just the size of the last level, and this has to happen before the reader is closed,
        // since the grid is reached through it.
        read.gridBlank = true;
        for (int i = 0; i < MAX_LEVEL_SIZE * MAX_LEVEL_SIZE; i++) {
            read.gridBlank = read.gridBlank && reader->grid[i] == ' ';
        }
        close_collection(reader);
        return read;
    }

    std::string folder_;
    int files_ = 0;
};

// ---- read_line ----

struct Piece {
    // Empty means that no byte was left to read: read_line must then return null. A piece with
    // text must return the buffer.
    std::string text;
    // True as soon as a read has met the end of the file, which can be together with the last text
    // and not only on the empty read after it.
    bool endOfFileAfter;
};

class ReadLineTest : public CollectionReaderTest {
protected:
    // Reads `bytes` line by line with `bufferSize` bytes of file buffer and compares each piece.
    void expect_pieces(const std::string& bytes, std::size_t bufferSize,
                       const std::vector<Piece>& pieces, int size = MAX_LEVEL_SIZE) {
        ByteFile file;
        // ASSERT leaves this helper, not the test that called it, so a test goes on with its next
        // case after a file that did not open.
        ASSERT_TRUE(open_plain_file(file_with(bytes), file.file));
        // The size of this vector is the number of file bytes held at a time. It has to be set
        // before the first read_line.
        file.buffer.resize(bufferSize);
        for (std::size_t i = 0; i < pieces.size(); i++) {
            SCOPED_TRACE("piece " + std::to_string(i));
            char buffer[MAX_LEVEL_SIZE];
            // Old content would hide a missing terminator. With the array full of 'z', an expected
            // empty text at the end of the file proves that read_line wrote a NUL even though it
            // returned null.
            std::memset(buffer, 'z', sizeof buffer);
            const char* result = read_line(buffer, size, &file);
            EXPECT_EQ(std::string(buffer), pieces[i].text);
            EXPECT_EQ(result == nullptr, pieces[i].text.empty());
            if (result != nullptr) {
                EXPECT_EQ(result, buffer);
            }
            EXPECT_EQ(file.endOfFile, pieces[i].endOfFileAfter);
        }
        close_plain_file(file.file);
    }
};

TEST_F(ReadLineTest, EveryLineEndBecomesOneLineFeed) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Piece> pieces;
    };
    // After CR or LF the reader looks at one more byte to see whether it is the other half of a
    // pair. In "ab\ncd\n" that look meets the end, so the flag is already set with "cd\n". In
    // "ab\r\ncd\r\n" the LF completes the pair, nothing more is looked at, and the end shows only
    // on a third, empty read. 0xFF is listed because as a signed char it equals -1, which is
    // easily mistaken for an end mark.
    const Case cases[] = {
        {"LF", "ab\ncd\n", {{"ab\n", false}, {"cd\n", true}}},
        {"CR LF", "ab\r\ncd\r\n", {{"ab\n", false}, {"cd\n", false}, {"", true}}},
        {"CR", "ab\rcd\r", {{"ab\n", false}, {"cd\n", true}}},
        {"LF CR", "ab\n\rcd\n\r", {{"ab\n", false}, {"cd\n", false}, {"", true}}},
        {"CR CR and LF LF are two line ends each",
         "a\r\rb\n\nc",
         {{"a\n", false}, {"\n", false}, {"b\n", false}, {"\n", false}, {"c", true}}},
        {"LF CR then a lone LF", "a\n\r\nb", {{"a\n", false}, {"\n", false}, {"b", true}}},
        {"CR LF then a lone CR", "a\r\n\rb\r", {{"a\n", false}, {"\n", false}, {"b\n", true}}},
        {"no line end at all", "abc", {{"abc", true}, {"", true}}},
        {"empty file", "", {{"", true}, {"", true}}},
        {"0xFF is an ordinary byte", "\xff\xfd\n\xff", {{"\xff\xfd\n", false}, {"\xff", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A one-byte file buffer puts the look-ahead and its push-back across every refill.
        for (std::size_t bufferSize : {std::size_t{1}, std::size_t{2}, std::size_t{65536}}) {
            SCOPED_TRACE("buffer " + std::to_string(bufferSize));
            expect_pieces(c.bytes, bufferSize, c.pieces);
        }
    }
}

TEST_F(ReadLineTest, LongLinesComeInPiecesOfSizeLessOne) {
    // One place of the buffer is for the terminator, so 600 characters come as 499 and then 101
    // with the line feed. A piece without a line feed is therefore a line not finished yet, or the
    // last one of the file.
    expect_pieces(
        std::string(600, 'x') + "\nok\n", 65536,
        {{std::string(499, 'x'), false}, {std::string(101, 'x') + "\n", false}, {"ok\n", true}});
    // A line of exactly 499 characters: its line end comes alone in the next piece.
    expect_pieces(std::string(499, 'y') + "\r\n", 65536,
                  {{std::string(499, 'y'), false}, {"\n", false}, {"", true}});
    // The same rule with a size of 4: three characters a piece, and the line feed alone in the
    // third piece because "def" filled the second.
    expect_pieces("abcdef\n", 3, {{"abc", false}, {"def", false}, {"\n", true}}, 4);
}

TEST_F(ReadLineTest, NulBytesAreStoredAndCountAsStoredBytes) {
    ByteFile file;
    // The length 3 is needed: built from the bare literal the string would be empty, because its
    // first byte is NUL.
    ASSERT_TRUE(open_plain_file(file_with(std::string("\0a\n", 3) + "b"), file.file));
    file.buffer.resize(16);
    char buffer[MAX_LEVEL_SIZE];
    std::memset(buffer, 'z', sizeof buffer);
    // A line that starts with NUL is an empty C string, yet the result is the buffer and not null.
    // Null alone tells that nothing was read, so a caller must not test the text for emptiness
    // instead.
    EXPECT_EQ(read_line(buffer, MAX_LEVEL_SIZE, &file), buffer);
    // Four bytes are compared so that the terminator after the line feed is checked along with the
    // stored NUL at the front.
    EXPECT_EQ(std::string(buffer, 4), std::string("\0a\n\0", 4));
    EXPECT_FALSE(file.endOfFile);
    EXPECT_EQ(read_line(buffer, MAX_LEVEL_SIZE, &file), buffer);
    EXPECT_STREQ(buffer, "b");
    close_plain_file(file.file);
}

// ---- cutting a file into levels ----

TEST_F(CollectionReaderTest, SameLevelsAndLineNumbersWithEveryLineEnd) {
    const std::vector<std::string> lines = {"Title: one", "#####", "#@$.#", "#####", "",
                                            "Author: me", "####",  "#@ #",  "####"};
    for (const char* end : {"\r\n", "\n", "\r", "\n\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        const FileRead read = read_all(lines_with(lines, end));
        EXPECT_EQ(read.last, readEndOfFile);
        ASSERT_EQ(read.levels.size(), 2u);
        const ReadLevelInfo& first = read.levels[0];
        EXPECT_EQ(first.rows, (std::vector<std::string>{"#####", "#@$.#", "#####"}));
        EXPECT_EQ(first.code, 0);
        EXPECT_EQ(first.firstLine, 2);
        EXPECT_EQ(first.lastLine, 4);
        EXPECT_EQ(first.levelNumber, 1);
        EXPECT_EQ(first.endLine, "\n");
        const ReadLevelInfo& second = read.levels[1];
        EXPECT_EQ(second.rows, (std::vector<std::string>{"####", "#@ #", "####"}));
        EXPECT_EQ(second.firstLine, 7);
        EXPECT_EQ(second.lastLine, 9);
        EXPECT_EQ(second.levelNumber, 2);
        EXPECT_EQ(second.endLine, "");
        EXPECT_EQ(read.between, (std::vector<std::string>{"Title: one\n", "Author: me\n"}));
    }
}

// Text with a byte-order mark: UTF-8 as Notepad saves it, and UTF-16 ("Unicode") in both byte
// orders, give the levels and line numbers of the plain file, and the titles in UTF-8.
TEST_F(CollectionReaderTest, ByteOrderMarksAndUtf16TextReadLikePlainText) {
    // The title is split into several literals because a hex escape takes in as many hex digits as
    // follow: "\x9C" directly before "ber" would swallow the 'b' and the 'e'.
    const std::vector<std::string> lines = {"#####",
                                            "#@$.#",
                                            "#####",
                                            "Title: \xC3\x9C"
                                            "ber \xF0\x9F\x98\x80",
                                            "",
                                            "####",
                                            "#@ #",
                                            "####"};
    const std::string plain = lines_with(lines, "\r\n");
    // UTF-16 of the same text, built from its code points.
    const auto utf16 = [&](bool bigEndian) {
        // The character beyond U+FFFF becomes two 16-bit units here, a surrogate pair, so the
        // reader has to join two units into one four-byte UTF-8 character.
        std::u16string units =
            u"\uFEFF#####\r\n#@$.#\r\n#####\r\nTitle: \u00DCber \U0001F600\r\n"
            u"\r\n####\r\n#@ #\r\n####\r\n";
        std::string bytes;
        for (char16_t unit : units) {
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    const FileRead expected = read_all(plain);
    ASSERT_EQ(expected.levels.size(), 2u);
    EXPECT_EQ(expected.levels[0].firstLine, 1);
    // The title follows the last row directly, so it is the end line of the first level. That
    // makes this field, and not the list of lines between levels, the place where the conversion
    // of the title to UTF-8 is checked.
    EXPECT_EQ(expected.levels[0].endLine,
              "Title: \xC3\x9C"
              "ber \xF0\x9F\x98\x80\n");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF" + plain},
        {"UTF-16 little-endian", utf16(false)},
        {"UTF-16 big-endian", utf16(true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = read_all(c.bytes);
        EXPECT_EQ(read.last, readEndOfFile);
        ASSERT_EQ(read.levels.size(), 2u);
        for (std::size_t i = 0; i < 2; i++) {
            EXPECT_EQ(read.levels[i].rows, expected.levels[i].rows);
            EXPECT_EQ(read.levels[i].firstLine, expected.levels[i].firstLine);
            EXPECT_EQ(read.levels[i].lastLine, expected.levels[i].lastLine);
            EXPECT_EQ(read.levels[i].endLine, expected.levels[i].endLine);
        }
        EXPECT_EQ(read.between, expected.between);
    }
}

// A line whose read meets the end of the file is not looked at in the skip phase: a last line
// without a line end, or ending in a lone LF or CR (the look-ahead meets the end).
TEST_F(CollectionReaderTest, LastLineOfTheFileBetweenLevels) {
    struct Case {
        const char* name;
        std::string tail;
        std::vector<std::string> between;
    };
    const Case cases[] = {
        {"no line end", "Title: end", {}},
        {"lone LF", "Title: end\n", {}},
        {"lone CR", "Title: end\r", {}},
        {"CR LF", "Title: end\r\n", {"Title: end\n"}},
        {"LF CR", "Title: end\n\r", {"Title: end\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty line ends the level and puts the tail into the skip phase. Without it the tail
        // would be read in the row phase and become the level's end line.
        const FileRead read = read_all("#####\n#@$.#\n#####\n\n" + c.tail);
        EXPECT_EQ(read.last, readEndOfFile);
        ASSERT_EQ(read.levels.size(), 1u);
        EXPECT_EQ(read.between, c.between);
    }
}

TEST_F(CollectionReaderTest, EndOfFileRules) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t levels;
        int64_t lastLine;
        std::size_t rows;
    };
    // A first row is still read in the skip phase, so "#@#\n" is lost: the look for a CR after its
    // LF meets the end. "#@#\r\n" completes its pair without meeting the end and gives a level.
    // Once a level has begun, a row that meets the end is kept, as the last two cases show.
    const Case cases[] = {
        {"empty file", "", 0, 0, 0},
        {"no level line", "Title: none\n; comment\n\n  $ . @\n", 0, 0, 0},
        {"one line without line end", "#@#", 0, 0, 0},
        {"one line ending in a lone LF", "#@#\n", 0, 0, 0},
        {"one line ending in CR LF", "#@#\r\n", 1, 1, 1},
        {"last row without line end belongs to the level", "#####\n#@$.#\n#####", 1, 3, 3},
        {"last row ending in a lone CR", "#####\r#@$.#\r#####\r", 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = read_all(c.bytes);
        EXPECT_EQ(read.last, readEndOfFile);
        ASSERT_EQ(read.levels.size(), c.levels);
        // The first element exists only in the cases that expect a level.
        if (c.levels == 1) {
            EXPECT_EQ(read.levels[0].firstLine, 1);
            EXPECT_EQ(read.levels[0].lastLine, c.lastLine);
            EXPECT_EQ(read.levels[0].rows.size(), c.rows);
            EXPECT_EQ(read.levels[0].endLine, "");
        }
    }
}

TEST_F(CollectionReaderTest, BetweenLineGetsTheSkippedLinesOnly) {
    const FileRead read = read_all(lines_with({"Title: A", "", "  $ .", "#####", "#@$.#", "#####",
                                               "; ended by this", "   \t", "####", "#@ #", "####"},
                                              "\r\n"));
    ASSERT_EQ(read.levels.size(), 2u);
    EXPECT_EQ(read.levels[0].firstLine, 4);
    EXPECT_EQ(read.levels[0].lastLine, 6);
    // The line that ends a level is counted and handed back as the level's end line, not
    // passed to betweenLine.
    EXPECT_EQ(read.levels[0].endLine, "; ended by this\n");
    EXPECT_EQ(read.levels[1].firstLine, 9);
    EXPECT_EQ(read.levels[1].lastLine, 11);
    EXPECT_EQ(read.between, (std::vector<std::string>{"Title: A\n", "\n", "  $ .\n", "   \t\n"}));
}

TEST_F(CollectionReaderTest, MarkerLinesOnlyLeavesOutLinesWithoutAMarker) {
    const std::string nul(1, '\0');
    // The lines are: a title, a comment without a marker, a title hidden behind a NUL, a level on
    // 4 to 6, an author line, a level on 8 to 10, and an end line without a marker.
    const std::string bytes = "Title: A\nComment: no marker\nx" + nul + "Title:y\n#####\n" +
                              "#@$.#\n#####\nby AUTHOR: B\n####\n#@ #\n####\n; plain end\n";
    const std::string path = file_with(bytes);
    // The fast reader is called directly because read_all has no way to ask for marker lines only.
    const FileRead all = read_all_with(path, read_next_level_fast);
    const FileRead marked = read_all_with(path, read_next_level_fast, true);
    // A marker after a NUL is not in the line's text.
    EXPECT_EQ(marked.between, (std::vector<std::string>{"Title: A\n"}));
    ASSERT_EQ(marked.levels.size(), 2u);
    // A marker counts in the middle of a line and in capitals. The filter covers end lines too:
    // the second level's end line holds no marker and so comes back empty, as if the file had
    // ended there.
    EXPECT_EQ(marked.levels[0].endLine, "by AUTHOR: B\n");
    EXPECT_EQ(marked.levels[1].endLine, "");
    // Everything else is read as before, line numbers included.
    ASSERT_EQ(all.levels.size(), 2u);
    for (std::size_t i = 0; i < 2; i++) {
        EXPECT_EQ(marked.levels[i].rows, all.levels[i].rows);
        EXPECT_EQ(marked.levels[i].firstLine, all.levels[i].firstLine);
        EXPECT_EQ(marked.levels[i].lastLine, all.levels[i].lastLine);
    }
    EXPECT_EQ(marked.last, readEndOfFile);
    // The next file's reader hands every line again.
    EXPECT_EQ(read_all_with(path, read_next_level_fast).between, all.between);
}

TEST_F(CollectionReaderTest, LevelsWithoutALineBetweenThemAreOneLevel) {
    const FileRead read = read_all("#####\n#@$.#\n#####\n####\n#@ #\n####\n");
    ASSERT_EQ(read.levels.size(), 1u);
    EXPECT_EQ(read.levels[0].rows.size(), 6u);
    // The six rows form one grid with two players in it, which makes it invalid, but it is still
    // handed back as a level and not as an error.
    EXPECT_EQ(read.levels[0].code, 1);
}

TEST_F(CollectionReaderTest, FloorColumnsAreTrimmedAndShortRowsPadded) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> rows;
    };
    const std::vector<std::string> room = {"####", "#@.#", "#$ #", "####"};
    // The columns kept run from the leftmost to the rightmost cell that is not floor in any row.
    // In the fifth case row two starts at column 0 and row one reaches column 4, so all rows
    // become five wide: "#@$." gains one space and "  #" two.
    const Case cases[] = {
        {"two leading floor columns", {"  ####", "  #@.#", "  #$ #", "  ####"}, room},
        {"'-' and '_' are floor", {"--####", "__#@.#", "-_#$-#", "_-####"}, room},
        {"an outer column of '-' is dropped", {"####-", "#@.#_", "#$ #-", "####-"}, room},
        {"short rows padded", {"#####", "#@$.#", "###"}, {"#####", "#@$.#", "###  "}},
        {"bounds taken over all rows", {"    #", "#@$.", "  #"}, {"    #", "#@$. ", "  #  "}},
        {"inner floor kept", {"#__@_#", "#$__.#"}, {"#  @ #", "#$  .#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = read_all(lines_with(c.lines, "\n") + "\n");
        ASSERT_EQ(read.levels.size(), 1u);
        EXPECT_EQ(read.levels[0].rows, c.rows);
    }
}

TEST_F(CollectionReaderTest, LevelNumbersCountValidAndInvalidLevelsInEachFile) {
    const std::string file = "#####\n#@$.#\n#####\n\n#####\n# $.#\n#####\n\n####\n#@.#\n####\n";
    // The second pass shows that numbering starts at 1 again with a new file and does not carry on
    // from the last one.
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        const FileRead read = read_all(file);
        ASSERT_EQ(read.levels.size(), 3u);
        const int codes[] = {0, 4, 3};
        for (std::size_t i = 0; i < 3; i++) {
            EXPECT_EQ(read.levels[i].levelNumber, static_cast<int64_t>(i + 1));
            EXPECT_EQ(read.levels[i].code, codes[i]);
            EXPECT_EQ(read.levels[i].firstLine, static_cast<int64_t>(4 * i + 1));
            EXPECT_EQ(read.levels[i].lastLine, static_cast<int64_t>(4 * i + 3));
        }
    }
}

TEST_F(CollectionReaderTest, TabOrVerticalTabInALevelRowIsAnError) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t levelsBefore;
        int64_t line;
        std::string text;
    };
    // The level being built is dropped, so only levels finished before it are counted: the first
    // case has a good level further down that is not reached. The error text is the raw line with
    // its tab, and lacks a line feed when the file ends in that row.
    const Case cases[] = {
        {"tab in the third row", "Title\n#####\n#@$.#\n#\t  #\n#####\n####\n#@ #\n####\n", 0, 4,
         "#\t  #\n"},
        {"vertical tab in a first row", "####\n#@ #\n####\n\n#\v#\n#@#\n", 1, 5, "#\v#\n"},
        {"tab in a last row without line end", "#####\r\n#@$.#\r\n#\t", 0, 3, "#\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = read_all(c.bytes);
        EXPECT_EQ(read.last, readTabError);
        EXPECT_EQ(read.levels.size(), c.levelsBefore);
        EXPECT_EQ(read.errorLine, c.line);
        EXPECT_EQ(read.errorText, c.text);
    }
}

TEST_F(CollectionReaderTest, RowsUpTo498CharactersAndLevelsUpTo500RowsAreRead) {
    // With its line feed a row of 498 characters is 499 bytes, just what one read can hold. One
    // character more and the line feed would be left for the next read, which is how a row becomes
    // too long.
    const std::string wall(498, '#');
    const std::string inner = "#@" + std::string(495, '_') + "#";
    FileRead read = read_all(wall + "\n" + inner + "\n" + wall + "\n");
    EXPECT_EQ(read.last, readEndOfFile);
    ASSERT_EQ(read.levels.size(), 1u);
    EXPECT_EQ(read.levels[0].rows.size(), 3u);
    EXPECT_EQ(read.levels[0].rows[1], "#@" + std::string(495, ' ') + "#");

    read = read_all("Title\n" + repeat("#@#\n", 500) + "\n");
    EXPECT_EQ(read.last, readEndOfFile);
    ASSERT_EQ(read.levels.size(), 1u);
    EXPECT_EQ(read.levels[0].rows.size(), 500u);
    EXPECT_EQ(read.levels[0].firstLine, 2);
    EXPECT_EQ(read.levels[0].lastLine, 501);
}

// The line number of an over-long row is its true number in the file, also for a first row,
// whose 499-byte piece came without a line end and so was not counted yet.
TEST_F(CollectionReaderTest, OverLongRowsAndLevelsAreErrorsWithTheirLineNumbers) {
    struct Case {
        const char* name;
        std::string bytes;
        ReadResult error;
        int64_t line;
    };
    const std::string tooLong(499, '#');
    const Case cases[] = {
        {"first row on line 1", std::string(600, '#') + "\n", readRowTooLong, 1},
        {"first row after a title", "Title\n" + tooLong + "\n", readRowTooLong, 2},
        {"first row after a 600-character comment", std::string(600, 'c') + "\n" + tooLong + "\n",
         readRowTooLong, 2},
        {"second row", "Title\n#####\n" + tooLong + "\n#####\n", readRowTooLong, 3},
        {"last row without line end", "#####\n#####\n" + tooLong, readRowTooLong, 3},
        {"row length comes before a tab", "#\t" + std::string(600, '#') + "\n", readRowTooLong, 1},
        {"501 rows", "Title\n" + repeat("#@#\n", 501) + "\n", readTooManyRows, 502},
        {"row count comes before row length", repeat("#\n", 500) + tooLong + "\n", readTooManyRows,
         501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = read_all(c.bytes);
        EXPECT_EQ(read.last, c.error);
        EXPECT_TRUE(read.levels.empty());
        EXPECT_EQ(read.errorLine, c.line);
    }
}

// A reader that keeps going passes over the rest of a level that a row error cut short, as if
// its rows had been read: the level keeps its number and lines, and the levels after it keep
// theirs.
TEST_F(CollectionReaderTest, KeepingGoingPassesOverTheLevelOfARowError) {
    struct Case {
        const char* name;
        std::string bytes;
        PassedLevel passed;
        // The level after it: its number and lines, or 0 for none.
        int64_t next;
        int64_t nextFirst;
        int64_t nextLast;
    };
    // Such a row is read as 499 and 101 characters. The error text holds the first piece, and the
    // second must not count as a row or a line of its own, or the numbers after it would be one
    // too high.
    const std::string tooLong(600, '#');
    // The leading line feed is an empty line. It ends the broken level, except in the first case,
    // where the title before it has already done so.
    const std::string after = "\n####\n#@ #\n####\nTitle: next\n";
    const Case cases[] = {
        {"tab in the third row",
         "Title\n#####\n#@$.#\n#\t  #\n#####\nTitle: bad\n" + after,
         {readTabError, 2, 5, 1, 4, "#\t  #\n", "Title: bad\n"},
         2,
         8,
         10},
        {"over-long second row",
         "#####\n" + tooLong + "\n#####\n" + after,
         {readRowTooLong, 1, 3, 1, 2, std::string(499, '#'), "\n"},
         2,
         5,
         7},
        {"over-long first row after a title",
         "Title\n" + tooLong + "\n#####\n" + after,
         {readRowTooLong, 2, 3, 1, 2, std::string(499, '#'), "\n"},
         2,
         5,
         7},
        {"503 rows",
         "Title\n" + repeat("#@#\n", 503) + after,
         {readTooManyRows, 2, 504, 1, 502, "#@#\n", "\n"},
         2,
         506,
         508},
        {"tab in the last row of the file",
         "#####\n#\t#",
         {readTabError, 1, 2, 1, 2, "#\t#", ""},
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = read_all(c.bytes, true);
        EXPECT_EQ(read.last, readEndOfFile);
        ASSERT_EQ(read.passed.size(), 1u);
        // The struct has a comparison but no output operator, so the framework could print only
        // raw bytes. The fields are written out by hand, and the error text as its length, since
        // it can be 499 characters.
        EXPECT_TRUE(read.passed[0] == c.passed)
            << read.passed[0].firstLine << "-" << read.passed[0].lastLine << " level "
            << read.passed[0].levelNumber << " error " << read.passed[0].error << " line "
            << read.passed[0].errorLine << " text of " << read.passed[0].errorText.size()
            << " end line '" << read.passed[0].endLine << "'";
        if (c.next == 0) {
            EXPECT_TRUE(read.levels.empty());
            continue;
        }
        ASSERT_EQ(read.levels.size(), 1u);
        // The passed-over level used up number 1, so the good one after it is number 2.
        EXPECT_EQ(read.levels[0].levelNumber, c.next);
        EXPECT_EQ(read.levels[0].firstLine, c.nextFirst);
        EXPECT_EQ(read.levels[0].lastLine, c.nextLast);
        EXPECT_EQ(read.levels[0].rows, (std::vector<std::string>{"####", "#@ #", "####"}));
        // This last line ends in a lone LF and its read meets the end of the file. It is kept all
        // the same because it is read in the row phase; in the skip phase it would be lost.
        EXPECT_EQ(read.levels[0].endLine, "Title: next\n");
        EXPECT_TRUE(read.gridBlank);
    }
}

TEST_F(CollectionReaderTest, LineStartingWithNulIsNotALevelLine) {
    const std::string nul(1, '\0');
    // Between levels it is skipped like a title. Its text is empty, so it holds no line feed
    // and is not counted.
    FileRead read = read_all("Title\n" + nul + "junk\n#####\n#@$.#\n#####\n\n");
    EXPECT_EQ(read.last, readEndOfFile);
    ASSERT_EQ(read.levels.size(), 1u);
    // The first row is really the third line of the file. Lines are counted by the line feed in
    // their text, and the NUL line shows none, so the number is one lower.
    EXPECT_EQ(read.levels[0].firstLine, 2);
    EXPECT_EQ(read.levels[0].lastLine, 4);
    EXPECT_EQ(read.between, (std::vector<std::string>{"Title\n", ""}));

    // After a level row it ends the level; it is counted like every read of the row phase.
    read = read_all("#####\n#@$.#\n#####\n" + nul + nul + "\n####\n#@ #\n####\n\n");
    EXPECT_EQ(read.last, readEndOfFile);
    ASSERT_EQ(read.levels.size(), 2u);
    EXPECT_EQ(read.levels[0].lastLine, 3);
    EXPECT_EQ(read.levels[0].endLine, "");
    EXPECT_EQ(read.levels[1].firstLine, 5);
    EXPECT_EQ(read.levels[1].lastLine, 7);

    // A file in a big-endian 16-bit encoding: every line starts with a NUL. No level, and no
    // empty one.
    const char wide[] = "\0#\0#\0#\0\n\0#\0@\0#\0\n\0#\0#\0#\0\n";
    // There is no byte-order mark, so the bytes are not decoded. The minus 1 leaves out the
    // literal's own terminator, and the added NUL and line feed make a fourth line, an empty one
    // in this encoding.
    read = read_all(std::string(wide, sizeof wide - 1) + nul + "\n");
    EXPECT_EQ(read.last, readEndOfFile);
    EXPECT_TRUE(read.levels.empty());
}

TEST_F(CollectionReaderTest, CommentOf600CharactersIsReadInTwoPiecesAndCountedOnce) {
    const FileRead read =
        read_all("#####\n#@$.#\n#####\n\n" + std::string(600, 'c') + "\n####\n#@ #\n####\n\n");
    ASSERT_EQ(read.levels.size(), 2u);
    EXPECT_EQ(read.between,
              (std::vector<std::string>{std::string(499, 'c'), std::string(101, 'c') + "\n"}));
    EXPECT_EQ(read.levels[1].firstLine, 6);
    EXPECT_EQ(read.levels[1].lastLine, 8);
}

// Files of random lines made of the bytes that matter to the reader: cells, line ends, tabs,
// NUL bytes and letters, with rows near the 499-byte limit and levels near 500 rows.
TEST_F(CollectionReaderTest, FastReaderAgreesWithTheLiteralOneOnRandomFiles) {
    // The fixed seed gives the same sequence of numbers in each run, so a failing file comes back
    // when the test is run again.
    std::mt19937 random(1234);
    // The length 18 is given because the last character is a NUL, which the string would otherwise
    // leave out.
    const std::string alphabet = std::string("#  $.@*+-_\r\n\t\vTx#\0", 18);
    for (int file = 0; file < 300; file++) {
        std::string bytes;
        const int pieces = static_cast<int>(random() % 40);
        for (int piece = 0; piece < pieces; piece++) {
            const unsigned roll = random() % 100;
            // About half of the pieces are ordinary rows, so that levels form at all. Three in a
            // hundred are long rows, one in a hundred is a block of about 500 rows, and the rest
            // are random bytes.
            if (roll < 50) {
                bytes += "#" + std::string(random() % 12, ' ') + "$.@#\n";
            } else if (roll < 53) {
                // Lengths run from 495 to 502, on both sides of the 498 that still fit. Half of
                // these rows have no line end and run into the next piece.
                bytes += std::string(495 + random() % 8, '#') + (random() % 2 ? "\r\n" : "");
            } else if (roll < 54) {
                // Between 498 and 501 rows, so some blocks pass the limit of 500 by themselves and
                // others with rows next to them.
                bytes += repeat("# #\n", 498 + static_cast<int>(random() % 4));
            } else {
                const int length = static_cast<int>(random() % 12);
                for (int i = 0; i < length; i++) {
                    bytes += alphabet[random() % alphabet.size()];
                }
            }
        }
        SCOPED_TRACE(testing::PrintToString(bytes.substr(0, 200)));
        // The result is not needed: the comparison of the two readers takes place inside read_all.
        read_all(bytes);
    }
}

// After a row error the caller leaves the file, but the reader keeps its working grid blank
// whenever no level is being assembled.
TEST_F(CollectionReaderTest, WorkingGridIsBlankAfterADroppedLevel) {
    // The tab is in the third row, so two good rows come before it and must leave no trace in the
    // grid.
    CollectionReader* reader = open_collection(file_with("#####\n#@$.#\n##\t##\n#####\n").c_str());
    ASSERT_NE(reader, nullptr);
    LevelRead read;
    ASSERT_EQ(read_next_level(reader, &read, [](const char*) {}), readTabError);
    std::size_t dirty = 0;
    for (int i = 0; i < MAX_LEVEL_SIZE * MAX_LEVEL_SIZE; i++) {
        // Adds 1 for each cell that is not a space, so a failure tells how many were left behind.
        dirty += reader->grid[i] != ' ';
    }
    EXPECT_EQ(dirty, 0u);
    close_collection(reader);
}

// A long stretch between levels (a log, one endless line) is no place to wait for a stop: the
// reader looks at the stop request while it skips, and says it stopped.
TEST_F(CollectionReaderTest, StopRequestEndsALongSkipBetweenLevels) {
    const std::string path =
        file_with(std::string(5000, '\n') + std::string(600000, 'x') + "\n#####\n#@$.#\n#####\n");
    // With 0 the same file must give its level, which shows that the long skip alone does not stop
    // the reader. With 1 the request is there before the read begins, so the result does not
    // depend on timing.
    for (int stop : {0, 1}) {
        SCOPED_TRACE(stop);
        std::atomic<int> stopRequested{stop};
        CollectionReader* reader = open_collection(path.c_str());
        ASSERT_NE(reader, nullptr);
        // The reader keeps a pointer, so the flag has to live as long as the reader is in use. It
        // is declared before the reader and lasts until after the close.
        reader->stop = &stopRequested;
        LevelRead read;
        EXPECT_EQ(read_next_level(reader, &read, [](const char*) {}),
                  stop ? readStopped : readLevel);
        free_level(read.level);
        close_collection(reader);
    }
}

TEST_F(CollectionReaderTest, FileThatCannotBeOpenedGivesNoReader) {
    EXPECT_EQ(open_collection((folder_ + "/missing.txt").c_str()), nullptr);
    // A failed open shows no message box; the null result is the whole report, and telling the
    // user is left to the caller.
    EXPECT_TRUE(recorded.messageBoxes.empty());
}

// ---- validity ----

TEST(ValidateLevelTest, CodesInOrderOfPrecedence) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        LevelCheck code;
    };
    // The number of players is judged before boxes and goals: "#$$.#" lacks a player and has too
    // many boxes, and gives no player. '+' is a player and a goal, '*' a box and a goal, so "#+$#"
    // has one of each and is valid. No boxes and no goals are equal numbers, so a player alone is
    // valid too.
    const Case cases[] = {
        {"player, box and goal", {"#####", "#@$.#", "#####"}, levelValid},
        {"player alone", {"###", "#@#", "###"}, levelValid},
        {"player on goal and box", {"#+$#"}, levelValid},
        {"box on goal counts as both", {"#@*#"}, levelValid},
        {"two players whatever the boxes", {"#@$$@#"}, levelTwoPlayers},
        {"player and player on goal", {"#@+#"}, levelTwoPlayers},
        {"more boxes than goals", {"#@$$.#"}, levelMoreBoxes},
        {"more goals than boxes", {"#@$..#"}, levelMoreGoals},
        {"no player", {"#$.#"}, levelNoPlayer},
        {"no player with boxes and goals unequal", {"#$$.#"}, levelNoPlayer},
        {"other characters are not counted", {"#@AxP#"}, levelValid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level* level = level_from_rows(c.rows);
        EXPECT_EQ(validate_level(level), c.code);
        // The check must leave the level as it was, including characters it does not count, such
        // as those in "#@AxP#".
        EXPECT_EQ(level_rows(level), c.rows);
        free_level(level);
    }
}

TEST(ValidateLevelTest, ReasonTexts) {
    // The line end is part of each text, so a caller that adds one of its own would get an empty
    // line.
    EXPECT_STREQ(validity_reason(levelTwoPlayers), "this level has more than one player.\r\n");
    EXPECT_STREQ(validity_reason(levelMoreBoxes), "this level has more boxes than goals.\r\n");
    EXPECT_STREQ(validity_reason(levelMoreGoals), "this level has more goals than boxes.\r\n");
    EXPECT_STREQ(validity_reason(levelNoPlayer), "this level has no player.\r\n");
}

}  // namespace
