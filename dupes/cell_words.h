// cell_words.h: eight cells of a grid read as one word, for the forms and hashes that go eight
// cells at a time.
#pragma once

#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "eight cells read as a word hold the first cell in the low byte");

// The `count` bytes at `from` (eight when there are more) as a word, the rest zero; the buffer
// they are in ends at `end`.
inline uint64_t load_word(const char* from, int32_t count, const char* end) {
    uint64_t word = 0;
    if (end - from >= 8) {
        std::memcpy(&word, from, 8);
        if (count < 8) {
            word &= (uint64_t{1} << (8 * count)) - 1;
        }
    } else {
        for (int32_t i = 0; i < count; i++) {
            word |= static_cast<uint64_t>(static_cast<unsigned char>(from[i])) << (8 * i);
        }
    }
    return word;
}
