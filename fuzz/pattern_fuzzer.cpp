// pattern_fuzzer.cpp: a pattern text of any bytes, read as Begin Search reads it: as XSB, else
// as a move string in one of its notations (converted to the board it covers and normalized);
// a pattern that is made is matched against a small level, and a move string is replayed on it.
// Input: two option bytes, then the pattern text.
#include <string>

#include "fuzz/fuzz_input.h"
#include "match/matcher.h"
#include "pattern/line_source.h"
#include "pattern/lurd_reader.h"
#include "pattern/solution_check.h"
#include "pattern/xsb_reader.h"
#include "testing/test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const LevelPtr level(level_from_rows(
        {"########", "#  .   #", "# $@ $ #", "#.#  . #", "#  $####", "#   #", "#####"}));
    FuzzInput input{data, size};
    const SearchOptions options = take_options(input);
    const LineSource text = make_line_source(take_rest(input));
    std::string paneText;
    CompiledPattern pattern;
    if (read_xsb_pattern(text, options, pattern, paneText) != xsbPatternReady &&
        read_lurd_pattern(text, options, pattern, paneText) != lurdPatternReady) {
        return 0;
    }
    derive_match_counts(pattern, options);
    MatchResult match;
    match_level(pattern, level.get(), &match);
    if (pattern.patternFromLurd) {
        is_lurd_solution(level.get(), pattern.lurdString.c_str());
    }
    return 0;
}
