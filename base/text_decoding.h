// text_decoding.h: the text of a file as the readers see it: a UTF-8 byte-order mark is
// dropped, and text that starts with a UTF-16 mark (Windows "Unicode" text) becomes UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/os.h"

enum TextEncoding {
    // Nothing read yet: the first bytes decide.
    encodingUndecided,
    // Bytes as they are (after a UTF-8 mark, which is dropped).
    encodingBytes,
    encodingUtf16LittleEndian,
    encodingUtf16BigEndian,
};

// The state of one file's decoding: its encoding and the bytes read but not yet decoded.
struct TextDecoder {
    TextEncoding encoding = encodingUndecided;
    std::vector<unsigned char> raw;
    std::size_t rawPosition = 0;
    // Set once the file has no more bytes: read_decoded has returned 0, or will once the bytes
    // read are decoded.
    bool endOfFile = false;
};

// The smallest buffer read_decoded fills: room for the longest UTF-8 character.
constexpr std::size_t minDecodeBuffer = 4;

// Reads on from `file` into `buffer` (`size` >= minDecodeBuffer bytes) as UTF-8 text: the
// first bytes decide the encoding, a UTF-8 mark is dropped, UTF-16 is turned into UTF-8 (an
// unpaired surrogate or a last odd byte becomes U+FFFD). Returns the bytes stored; 0 only at
// the end of the file or on a read error.
std::size_t read_decoded(PlainFile& file, TextDecoder& decoder, unsigned char* buffer,
                         std::size_t size);

// The whole text `bytes` decoded as read_decoded decodes a file.
std::string decode_text(const std::string& bytes);

// `text` without the UTF-8 byte-order mark it may start with.
std::string without_utf8_mark(const std::string& text);
