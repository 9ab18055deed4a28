// text_decoding.cpp: turns the bytes of a file into the UTF-8 text the readers see: drops a
// UTF-8 byte-order mark and decodes UTF-16 text that starts with its mark.
#include "base/text_decoding.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t rawChunk = 64 * 1024;
constexpr std::uint32_t replacementCharacter = 0xFFFD;

std::size_t put_utf8(std::uint32_t codePoint, unsigned char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<unsigned char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    return 4;
}

std::uint32_t code_unit(const unsigned char* bytes, bool bigEndian) {
    return bigEndian ? (static_cast<std::uint32_t>(bytes[0]) << 8) | bytes[1]
                     : (static_cast<std::uint32_t>(bytes[1]) << 8) | bytes[0];
}

bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Decodes the UTF-16 bytes raw[position..end) into out[0..space) while a whole character is
// sure to fit. Stops before a unit or pair that is cut at `end` unless `atEnd`, where it
// becomes U+FFFD. Returns the bytes stored and advances `position`.
std::size_t decode_utf16(const unsigned char* raw, std::size_t& position, std::size_t end,
                         bool bigEndian, bool atEnd, unsigned char* out, std::size_t space) {
    std::size_t stored = 0;
    while (space - stored >= minDecodeBuffer) {
        const std::size_t left = end - position;
        if (left < 2) {
            if (atEnd && left == 1) {
                stored += put_utf8(replacementCharacter, out + stored);
                position++;
                continue;
            }
            break;
        }
        const std::uint32_t unit = code_unit(raw + position, bigEndian);
        std::uint32_t codePoint = unit;
        std::size_t used = 2;
        if (is_high_surrogate(unit)) {
            if (left < 4 && !atEnd) {
                break;
            }
            const std::uint32_t next = left >= 4 ? code_unit(raw + position + 2, bigEndian) : 0;
            if (is_low_surrogate(next)) {
                codePoint = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
                used = 4;
            } else {
                codePoint = replacementCharacter;
            }
        } else if (is_low_surrogate(unit)) {
            codePoint = replacementCharacter;
        }
        position += used;
        stored += put_utf8(codePoint, out + stored);
    }
    return stored;
}

// Reads into `buffer` until `size` bytes are read or the file ends, as fread does: fewer bytes
// than asked only at the end of the file or on a read error. A short read that reaches the
// length the file had when it was opened has met its end, without one more read to find
// nothing; a file that said it was empty (as some system files do, whatever they hold) is read
// until a read finds nothing.
std::size_t read_fully(PlainFile& file, unsigned char* buffer, std::size_t size) {
    std::size_t count = 0;
    while (count < size) {
        const std::ptrdiff_t got = read_plain_file(file, buffer + count, size - count);
        if (got <= 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
        file.offset += static_cast<std::uint64_t>(got);
        if (count < size && file.size > 0 && file.offset >= file.size) {
            break;
        }
    }
    return count;
}

// Reads more raw bytes behind the ones not yet decoded; false at the end of the file.
bool refill(PlainFile& file, TextDecoder& decoder) {
    decoder.raw.erase(decoder.raw.begin(),
                      decoder.raw.begin() + static_cast<std::ptrdiff_t>(decoder.rawPosition));
    decoder.rawPosition = 0;
    const std::size_t kept = decoder.raw.size();
    decoder.raw.resize(kept + rawChunk);
    const std::size_t count = read_fully(file, decoder.raw.data() + kept, rawChunk);
    decoder.raw.resize(kept + count);
    // A short read has met the end of the file (or an error): reading on would find nothing.
    if (count < rawChunk) {
        decoder.endOfFile = true;
    }
    return count > 0;
}

bool starts_with(const unsigned char* bytes, std::size_t count, const char* mark) {
    const std::size_t length = std::strlen(mark);
    return count >= length && std::memcmp(bytes, mark, length) == 0;
}

// The encoding that the first `count` bytes of a text tell, and the length of its mark.
std::size_t read_mark(const unsigned char* bytes, std::size_t count, TextEncoding* encoding) {
    if (starts_with(bytes, count, "\xEF\xBB\xBF")) {
        *encoding = encodingBytes;
        return 3;
    }
    if (starts_with(bytes, count, "\xFF\xFE")) {
        *encoding = encodingUtf16LittleEndian;
        return 2;
    }
    if (starts_with(bytes, count, "\xFE\xFF")) {
        *encoding = encodingUtf16BigEndian;
        return 2;
    }
    *encoding = encodingBytes;
    return 0;
}

}  // namespace

std::size_t read_decoded(PlainFile& file, TextDecoder& decoder, unsigned char* buffer,
                         std::size_t size) {
    if (decoder.encoding == encodingUndecided && size < 3) {
        // Too small a buffer to hold a mark: the first bytes wait among the raw ones.
        while (decoder.raw.size() < 3 && !decoder.endOfFile) {
            refill(file, decoder);
        }
        decoder.rawPosition = read_mark(decoder.raw.data(), decoder.raw.size(), &decoder.encoding);
    }
    if (decoder.encoding == encodingUndecided) {
        // The first bytes are read straight into `buffer`: in a file without a mark, the most
        // common kind, they are then already where they belong.
        std::size_t count = 0;
        while (count < 3 && !decoder.endOfFile) {
            const std::size_t got = read_fully(file, buffer + count, size - count);
            decoder.endOfFile = got < size - count;
            count += got;
        }
        const std::size_t mark = read_mark(buffer, count, &decoder.encoding);
        if (decoder.encoding != encodingBytes) {
            decoder.raw.assign(buffer + mark, buffer + count);
            decoder.rawPosition = 0;
        } else {
            std::memmove(buffer, buffer + mark, count - mark);
            if (count > mark || decoder.endOfFile) {
                return count - mark;
            }
        }
    }
    if (decoder.encoding == encodingBytes) {
        const std::size_t waiting = decoder.raw.size() - decoder.rawPosition;
        if (waiting > 0) {
            const std::size_t count = waiting < size ? waiting : size;
            std::memcpy(buffer, decoder.raw.data() + decoder.rawPosition, count);
            decoder.rawPosition += count;
            return count;
        }
        const std::size_t count = decoder.endOfFile ? 0 : read_fully(file, buffer, size);
        decoder.endOfFile = count < size;
        return count;
    }
    const bool bigEndian = decoder.encoding == encodingUtf16BigEndian;
    std::size_t stored = 0;
    for (;;) {
        stored += decode_utf16(decoder.raw.data(), decoder.rawPosition, decoder.raw.size(),
                               bigEndian, decoder.endOfFile, buffer + stored, size - stored);
        if (size - stored < minDecodeBuffer || decoder.endOfFile) {
            return stored;
        }
        refill(file, decoder);
    }
}

std::string decode_text(const std::string& bytes) {
    TextDecoder decoder;
    decoder.raw.assign(bytes.begin(), bytes.end());
    decoder.endOfFile = true;
    decoder.rawPosition = read_mark(decoder.raw.data(), decoder.raw.size(), &decoder.encoding);
    if (decoder.encoding == encodingBytes) {
        return bytes.substr(decoder.rawPosition);
    }
    // At most three UTF-8 bytes for every two UTF-16 bytes, and one U+FFFD for a last odd byte.
    std::string text(bytes.size() / 2 * 3 + minDecodeBuffer, '\0');
    std::size_t position = decoder.rawPosition;
    const std::size_t stored =
        decode_utf16(decoder.raw.data(), position, decoder.raw.size(),
                     decoder.encoding == encodingUtf16BigEndian, true,
                     reinterpret_cast<unsigned char*>(&text[0]), text.size());
    text.resize(stored);
    return text;
}

std::string without_utf8_mark(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}
