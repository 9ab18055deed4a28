// Tests of the text decoding: byte-order marks, UTF-16 in both byte orders, damaged UTF-16,
// and a file decoded in pieces that cut characters apart.
#include "base/text_decoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testing/test_support.h"

namespace {

std::string decode_file(const std::string& bytes, std::size_t bufferSize) {
    const std::string path = make_temp_folder() + "/text.txt";
    write_file(path, bytes);
    PlainFile file;
    EXPECT_TRUE(open_plain_file(path, file));
    if (file.handle == -1) {
        return "";
    }
    TextDecoder decoder;
    std::string text;
    std::string buffer(bufferSize, '\0');
    unsigned char* data = reinterpret_cast<unsigned char*>(&buffer[0]);
    while (const std::size_t count = read_decoded(file, decoder, data, bufferSize)) {
        text.append(buffer, 0, count);
    }
    close_plain_file(file);
    return text;
}

}  // namespace

TEST(TextDecodingTest, MarksDecideTheEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"no mark", "#$.\r\n", "#$.\r\n"},
        {"empty", "", ""},
        {"one byte", "#", "#"},
        {"UTF-8 mark", "\xEF\xBB\xBF#\n", "#\n"},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", ""},
        {"UTF-8 mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF#", "\xEF\xBB\xBF#"},
        {"UTF-16LE", std::string("\xFF\xFE#\0\r\0\n\0", 8), "#\r\n"},
        {"UTF-16BE", std::string("\xFE\xFF\0#\0\r\0\n", 8), "#\r\n"},
        {"UTF-16LE two and three bytes", std::string("\xFF\xFE\xDC\x00\xAC\x20", 6),
         "\xC3\x9C\xE2\x82\xAC"},
        {"UTF-16LE pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        {"UTF-16LE lone high surrogate", std::string("\xFF\xFE\x3D\xD8#\0", 6), "\xEF\xBF\xBD#"},
        {"UTF-16LE lone low surrogate", std::string("\xFF\xFE\x00\xDE#\0", 6), "\xEF\xBF\xBD#"},
        {"UTF-16LE high surrogate at the end", std::string("\xFF\xFE#\0\x3D\xD8", 6),
         "#\xEF\xBF\xBD"},
        {"UTF-16LE odd byte at the end", std::string("\xFF\xFE#\0#", 5), "#\xEF\xBF\xBD"},
        {"UTF-16LE NUL", std::string("\xFF\xFE#\0\0\0#\0", 8), std::string("#\0#", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode_text(c.bytes), c.text);
        for (std::size_t bufferSize : {std::size_t{4}, std::size_t{5}, std::size_t{65536}}) {
            SCOPED_TRACE(bufferSize);
            EXPECT_EQ(decode_file(c.bytes, bufferSize), c.text);
        }
    }
}

// A long UTF-16 file is decoded across many raw reads, with pairs cut at their edges.
TEST(TextDecodingTest, LongUtf16FileIsDecodedWhole) {
    std::string bytes = "\xFF\xFE";
    std::string text;
    for (int i = 0; i < 50000; i++) {
        bytes += std::string("#\0\x3D\xD8\x00\xDE\n\0", 8);
        text += "#\xF0\x9F\x98\x80\n";
    }
    // An odd start shifts the pairs against the reads.
    bytes += std::string("\x3D\xD8", 2);
    text += "\xEF\xBF\xBD";
    EXPECT_EQ(decode_text(bytes), text);
    EXPECT_EQ(decode_file(bytes, 65536), text);
    EXPECT_EQ(decode_file(bytes, 7), text);
}

TEST(TextDecodingTest, WithoutUtf8Mark) {
    EXPECT_EQ(without_utf8_mark("\xEF\xBB\xBF#"), "#");
    EXPECT_EQ(without_utf8_mark("\xEF\xBB"), "\xEF\xBB");
    EXPECT_EQ(without_utf8_mark("#\xEF\xBB\xBF"), "#\xEF\xBB\xBF");
}

// A file is read to its end as it is when read: the length it had when it was opened only
// spares the read that would find nothing.
TEST(TextDecodingTest, PlainFileIsReadToTheEndItHasWhenRead) {
    const std::string path = make_temp_folder() + "/growing.txt";
    for (const std::string& first : {std::string(), std::string("#$.\n")}) {
        SCOPED_TRACE("opened holding " + std::to_string(first.size()) + " bytes");
        write_file(path, first);
        PlainFile file;
        ASSERT_TRUE(open_plain_file(path, file));
        write_file(path, first + "@*+\n");
        char buffer[64];
        EXPECT_EQ(read_plain_file(file, buffer, sizeof buffer),
                  static_cast<std::ptrdiff_t>(first.size() + 4));
        EXPECT_EQ(std::string(buffer, first.size() + 4), first + "@*+\n");
        EXPECT_EQ(read_plain_file(file, buffer, sizeof buffer), 0);
        close_plain_file(file);
    }
    // Read in pieces smaller than the file, every byte comes once.
    write_file(path, "0123456789");
    PlainFile file;
    ASSERT_TRUE(open_plain_file(path, file));
    std::string text;
    char piece[3];
    for (std::ptrdiff_t count; (count = read_plain_file(file, piece, sizeof piece)) > 0;) {
        text.append(piece, static_cast<std::size_t>(count));
    }
    close_plain_file(file);
    EXPECT_EQ(text, "0123456789");
}
