// level_query.h: the filter of --where: an expression over what a level is, read once and asked
// of every level a search reads.
//
//     boxes >= 4 and boxes <= 8 and not (title ~ "test" or author = "")
//
// A comparison is OPERAND OPERATOR OPERAND. An operand is a property, by its name in any case
// (see level_property_name), a whole number (digits, with a "-" before them for a negative one,
// from -9223372036854775808 to 9223372036854775807), or text in double quotes, in which \" is a
// quote and \\ a backslash (a backslash before any other character is itself: "sets\new" is a
// path). The operators are = (also ==), !=, <, <=, > and >=, between two numbers or between
// two texts, and ~ between two texts only: the left text holds the right one, with the letters
// A to Z the same in either case (every text holds ""). Texts compare byte by byte: = and !=
// exactly, < <= > >= in the order of strcmp. A text property is "" when the level has none, so
// that title = "" finds the levels without a title. The property valid is 1 or 0, and written
// alone it stands for valid != 0; any other operand alone is refused.
//
// Comparisons are joined with not, and, or (in any case; !, && and || the same), binding in that
// order, and grouped with parentheses. Blanks may stand between any two tokens. An expression
// is at most maxLevelQueryBytes long and its parentheses at most maxLevelQueryDepth deep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/limits.h"

// The properties of one level that a filter may ask about.
enum LevelProperty : int {
    propWidth,
    propHeight,
    propBoxes,
    propGoals,
    propBoxesOnGoals,
    propWalls,
    propFloor,
    propReach,
    propValid,
    propLevel,
    propTitle,
    propAuthor,
    propFile,
    propertyCount
};

// The facts of one level. Numbers for the first ten properties (indexed by LevelProperty), text
// for title, author and file (pointers valid during the evaluation; never null, "" when absent).
// A number whose bit (1u << property) is set in `owed` is counted when a filter first reads it:
// `count` fills it (and may fill others) and clears their bits, so that a filter whose first
// comparison fails never pays for the costly ones (the floor, the reach).
struct LevelFacts {
    mutable int64_t numbers[propLevel + 1] = {};
    mutable uint32_t owed = 0;
    void (*count)(const LevelFacts& facts, LevelProperty property) = nullptr;
    const void* context = nullptr;
    const char* title = "";
    const char* author = "";
    const char* file = "";
};

// How a comparison compares.
enum QueryComparison : uint8_t {
    compareEqual,
    compareNotEqual,
    compareLess,
    compareLessOrEqual,
    compareGreater,
    compareGreaterOrEqual,
    compareContains,
};

// What a step of a compiled filter does to the filter's one value.
enum QueryStepKind : uint8_t {
    // Sets it to a comparison of two numbers, or of two texts.
    stepNumbers,
    stepTexts,
    // Turns it over.
    stepNot,
    // Goes on at `jump` when it is false (and), or when it is true (or).
    stepAndJump,
    stepOrJump,
};

// One side of a comparison: the property `property`, or, when it is -1, what the expression
// writes: the number `value`, or the text at index `value` of the filter's texts.
struct QueryOperand {
    int32_t property = -1;
    int64_t value = 0;
};

struct QueryStep {
    QueryStepKind kind = stepNot;
    QueryComparison comparison = compareEqual;
    QueryOperand left;
    QueryOperand right;
    uint32_t jump = 0;
};

// A compiled filter: its steps run in order from the first, on one value that starts true (and
// jumps go only forward); the value where they end is the verdict. One made by default, with no
// steps, passes every level.
struct LevelQuery {
    std::vector<QueryStep> steps;
    // The quoted texts of the expression, their escapes undone.
    std::vector<std::string> texts;
    // The properties it reads: bit (1u << property).
    uint32_t uses = 0;
};

// The name of each property as the user writes it: "width", "height", "boxes", "goals",
// "boxes_on_goals", "walls", "floor", "reach", "valid", "level", "title", "author", "file";
// "" for a value that is no property.
const char* level_property_name(LevelProperty property);

// Reads `text`. On success returns true and fills `query`. On failure returns false, empties
// `query`, and sets `error` to a message and `errorColumn` to the 1-based byte column in `text`
// where the fault is (one past its end when the text ended too soon); either may be null.
bool compile_level_query(const char* text, LevelQuery* query, std::string* error, int* errorColumn);

// The message for the user, several lines, no trailing newline: the error with its column, then
// the expression, then a caret under the column, e.g.
//   --where: expected a number, a property or quoted text after ">" at column 9
//     width > and boxes
//             ^
// A long expression is cut to the part around the column, with "..." where it is cut; control
// characters are shown as blanks.
std::string level_query_error_text(const char* text, const std::string& error, int errorColumn);

// Whether the level with `facts` passes. Reads only the properties in `query.uses`, and
// allocates nothing.
bool level_query_passes(const LevelQuery& query, const LevelFacts& facts);
