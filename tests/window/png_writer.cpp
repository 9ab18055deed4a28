// png_writer.cpp: a PNG file of RGB rows: its chunks, their CRCs and stored deflate blocks.
#include "tests/window/png_writer.h"

#include <algorithm>
#include <cstdint>

namespace {

// Builds the whole PNG in memory: the pixel rows become a zlib stream of stored blocks, which goes
// into an IDAT chunk between IHDR and IEND. Every chunk passes through put_chunk, which adds its
// length and CRC.
std::uint32_t crc32(const std::string& data) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) {
            // The subtraction gives all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
}

void put_chunk(std::string& out, const char* kind, const std::string& data) {
    // The length counts the data alone, while the CRC below also covers the four letters of the
    // kind.
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = kind + data;
    out += body;
    put32(out, crc32(body));
}

}  // namespace

std::string png(int width, int height, const std::string& rgbRows) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Each row starts with filter type 0, no filtering, so a row 2 pixels wide takes 7 bytes.
        raw += '\0';
        raw.append(rgbRows, static_cast<std::size_t>(y) * width * 3, width * 3);
    }
    std::string deflate = "\x78\x01";
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes: 70000 bytes make blocks of 65535 and 4465, and
    // only the second is marked final. The test for at == 0 gives empty input its one final block.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        deflate += static_cast<char>(at + length >= raw.size() ? 1 : 0);
        // The length and its complement go low byte first, unlike the numbers put32 writes.
        deflate += static_cast<char>(length & 0xff);
        deflate += static_cast<char>(length >> 8);
        deflate += static_cast<char>(~length & 0xff);
        deflate += static_cast<char>((~length >> 8) & 0xff);
        deflate.append(raw, at, length);
    }
    put32(deflate, (b << 16) | a);
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string out = "\x89PNG\r\n\x1a\n";
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", deflate);
    put_chunk(out, "IEND", "");
    return out;
}
