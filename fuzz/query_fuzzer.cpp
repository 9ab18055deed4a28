// query_fuzzer.cpp: a --where expression of any bytes, compiled and run on the facts of one
// level. A refusal names a column of the text and is shown in three lines; a compiled filter
// jumps only forward, reads only the properties it says it uses, and its negation, where that
// compiles, gives the opposite verdict.
// Input: four bytes that choose the level's numbers, one that chooses its texts, then the
// expression (up to its first NUL byte).
#include <cstring>
#include <string>

#include "collection/level_query.h"
#include "fuzz/fuzz_input.h"

namespace {

const int64_t numberChoices[8] = {
    0, 1, 2, -1, 7, 12, INT64_MAX, INT64_MIN,
};
const char* const textChoices[4] = {"", "Corner Room", "a. builder", "sets\\First Steps.txt"};

LevelFacts take_facts(FuzzInput& input) {
    uint32_t numberBits = 0;
    for (int byte = 0; byte < 4; byte++) {
        numberBits = numberBits << 8 | take_byte(input);
    }
    const std::uint8_t textBits = take_byte(input);
    LevelFacts facts;
    for (int property = 0; property <= propLevel; property++) {
        facts.numbers[property] = numberChoices[(numberBits >> (3 * property)) & 7];
    }
    facts.title = textChoices[textBits & 3];
    facts.author = textChoices[(textBits >> 2) & 3];
    facts.file = textChoices[(textBits >> 4) & 3];
    return facts;
}

void check_refusal(const char* text, const std::string& error, int column) {
    if (error.empty() || error.find('\n') != std::string::npos || column < 1 ||
        static_cast<std::size_t>(column) > std::strlen(text) + 1) {
        __builtin_trap();
    }
    const std::string shown = level_query_error_text(text, error, column);
    const std::size_t first = shown.find('\n');
    const std::size_t second = shown.find('\n', first + 1);
    if (second == std::string::npos || shown.find('\n', second + 1) != std::string::npos ||
        shown.back() != '^') {
        __builtin_trap();
    }
}

void check_program(const LevelQuery& query) {
    if (query.uses >> propertyCount != 0) {
        __builtin_trap();
    }
    for (std::size_t at = 0; at < query.steps.size(); at++) {
        const QueryStep& step = query.steps[at];
        const bool jumps = step.kind == stepAndJump || step.kind == stepOrJump;
        if (jumps && (step.jump <= at || step.jump > query.steps.size())) {
            __builtin_trap();
        }
        for (const QueryOperand* side : {&step.left, &step.right}) {
            const bool writtenText = step.kind == stepTexts && side->property < 0;
            if (side->property >= propertyCount ||
                (side->property >= 0 && !(query.uses >> side->property & 1)) ||
                (writtenText && (side->value < 0 ||
                                 static_cast<std::size_t>(side->value) >= query.texts.size()))) {
                __builtin_trap();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input{data, size};
    const LevelFacts facts = take_facts(input);
    const std::string text = take_rest(input);

    LevelQuery query;
    std::string error;
    int column = 0;
    if (!compile_level_query(text.c_str(), &query, &error, &column)) {
        check_refusal(text.c_str(), error, column);
        return 0;
    }
    check_program(query);
    const bool verdict = level_query_passes(query, facts);

    // What it does not read cannot change its verdict.
    LevelFacts other = facts;
    for (int property = 0; property <= propLevel; property++) {
        if (!(query.uses >> property & 1)) {
            other.numbers[property] = ~other.numbers[property];
        }
    }
    other.title = query.uses >> propTitle & 1 ? facts.title : "other";
    other.author = query.uses >> propAuthor & 1 ? facts.author : "other";
    other.file = query.uses >> propFile & 1 ? facts.file : "other";
    if (level_query_passes(query, other) != verdict) {
        __builtin_trap();
    }

    LevelQuery negation;
    const std::string negated = "not (" + std::string(text.c_str()) + ")";
    if (compile_level_query(negated.c_str(), &negation, nullptr, nullptr) &&
        level_query_passes(negation, facts) == verdict) {
        __builtin_trap();
    }
    return 0;
}
