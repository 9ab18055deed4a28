// fuzz_input.h: takes a fuzzer's input apart: options drawn from its first bytes, then texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/options.h"

// The bytes of one input, read from the front.
struct FuzzInput {
    const std::uint8_t* data;
    std::size_t size;
};

// The next byte, or 0 when none is left.
inline std::uint8_t take_byte(FuzzInput& input) {
    if (input.size == 0) {
        return 0;
    }
    input.size--;
    return *input.data++;
}

// The next `count` bytes (fewer at the end) as a text.
inline std::string take_text(FuzzInput& input, std::size_t count) {
    const std::size_t taken = count < input.size ? count : input.size;
    std::string text(reinterpret_cast<const char*>(input.data), taken);
    input.data += taken;
    input.size -= taken;
    return text;
}

// Every byte that is left.
inline std::string take_rest(FuzzInput& input) { return take_text(input, input.size); }

// Options from two bytes: one bit for each on/off option, and a matching percentage from 1
// to 100, as the command line and the window allow them.
inline SearchOptions take_options(FuzzInput& input) {
    SearchOptions options = default_search_options();
    const std::uint8_t bits = take_byte(input);
    options.AddWall = bits & 1;
    options.IgnoreSpace = (bits >> 1) & 1;
    options.IgnoreInvalid = (bits >> 2) & 1;
    options.FirstMatch = (bits >> 3) & 1;
    options.Threshold = (bits >> 4) & 1;
    options.HTML = (bits >> 5) & 1;
    options.LurdMatch = (bits >> 6) & 1;
    options.Normalize = (bits >> 7) & 1;
    options.MatchPercentage = 1 + take_byte(input) % 100;
    return options;
}
