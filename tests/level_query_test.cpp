// level_query_test.cpp: the --where filter: what passes a level, how the and/or/not program
// decides, what is refused and where, and how a refusal is shown.
#include <gtest/gtest.h>

#include <string>

#include "collection/level_query.h"

namespace {

// Compiles filter expressions and runs them on hand-made facts about a level, without reading any
// level file. An expression becomes a LevelQuery, which is then asked whether given facts pass; a
// refused one yields a reason and a column instead, and these two feed the text shown to the user.
// The tests follow that path: comparisons on one fixed set of facts, the logic of and, or and not,
// the record of properties used, the refusals, and finally the display with its caret.
LevelFacts room_facts() {
    LevelFacts facts;
    // Indexed by the property constants, so the order must follow theirs: width 12, height 9,
    // boxes 6, goals 6, boxes on goals 2, walls 50, floor 40, reach 35, valid 1, level 7. A
    // constant added before propLevel without a value here would silently leave the last entry
    // zero.
    const int64_t numbers[propLevel + 1] = {12, 9, 6, 6, 2, 50, 40, 35, 1, 7};
    for (int property = 0; property <= propLevel; property++) {
        facts.numbers[property] = numbers[property];
    }
    facts.title = "Corner \"Room\" 3";
    facts.author = "A. Builder";
    facts.file = "sets\\First Steps.txt";
    return facts;
}

bool passes(const std::string& text, const LevelFacts& facts) {
    LevelQuery query;
    std::string error;
    int column = 0;
    // A refusal prints its own message with the caret. The run goes on afterwards with a query
    // that has no steps, so the result returned then means nothing.
    EXPECT_TRUE(compile_level_query(text.c_str(), &query, &error, &column))
        << level_query_error_text(text.c_str(), error, column);
    return level_query_passes(query, facts);
}

TEST(LevelQueryTest, ComparesNumbersAndTexts) {
    struct Case {
        std::string text;
        bool passes;
    };
    // On texts, = and the order operators tell capitals from small letters, while ~ asks whether
    // the left text contains the right one and ignores case for ASCII letters only, so the two
    // forms of the umlaut differ. Within quotes a backslash escapes a quote or another backslash;
    // before other letters, as in sets\First, it stands for itself. The 100 parentheses and the
    // padded "valid" sit exactly at the limits.
    const Case cases[] = {
        {"width = 12", true},
        {"width == 12", true},
        {"width != 12", false},
        {"boxes < goals", false},
        {"boxes <= goals", true},
        {"walls > floor", true},
        {"reach >= 36", false},
        {"12 = width", true},
        {"level > -8 and level < 8", true},
        {"-9223372036854775808 < 9223372036854775807", true},
        {"WIDTH = 12 AND Boxes_On_Goals = 2", true},
        {"width>=12&&height<9", false},
        {"  width\t=\r\n12  ", true},
        {"valid", true},
        {"not valid", false},
        {"!valid || valid = 0", false},
        {std::string(100, '(') + "valid" + std::string(100, ')'), true},
        {"valid" + std::string(maxLevelQueryBytes - 5, ' '), true},
        {"title = \"Corner \\\"Room\\\" 3\"", true},
        {"title != \"corner \\\"room\\\" 3\"", true},
        {"title ~ \"room\"", true},
        {"title ~ \"ROOM\\\" 3\"", true},
        {"title ~ \"\"", true},
        {"\"\" ~ title", false},
        {"author ~ \"builders\"", false},
        {"\"\xC3\x84RGER\" ~ \"\xC3\xA4rger\"", false},
        {"author < \"B\"", true},
        {"author > \"A. Builder\"", false},
        {"author >= \"A. Builder\"", true},
        {"file ~ \"sets\\First\"", true},
        {"file ~ \"\\\\first steps.\"", true},
        {"title = author", false},
    };
    const LevelFacts facts = room_facts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(passes(c.text, facts), c.passes);
    }
    // A text property the level lacks is "".
    LevelFacts untitled = facts;
    untitled.title = "";
    EXPECT_TRUE(passes("title = \"\" and title ~ \"\"", untitled));
    // The empty text sorts before "A", so a missing title fails this comparison like any smaller
    // text.
    EXPECT_FALSE(passes("title >= \"A\"", untitled));
}

// The jumps of and/or: each form is run on the eight ways its three comparisons can fall.
TEST(LevelQueryTest, JoinsAndGroupsAsBooleanAlgebraDoes) {
    struct Case {
        const char* form;
        bool (*expected)(bool a, bool b, bool c);
    };
    // The expected functions spell out the binding: not before and, and before or. With only A
    // true, "A or B and C" passes but "(A or B) and C" does not, so a wrong grouping shows. The
    // lambdas capture nothing, which lets them convert to plain function pointers.
    const Case cases[] = {
        {"A or B and C", [](bool a, bool b, bool c) { return a || (b && c); }},
        {"(A or B) and C", [](bool a, bool b, bool c) { return (a || b) && c; }},
        {"A and B or C", [](bool a, bool b, bool c) { return (a && b) || c; }},
        {"A and (B or C)", [](bool a, bool b, bool c) { return a && (b || c); }},
        {"A or B or C", [](bool a, bool b, bool c) { return a || b || c; }},
        {"A and B and C", [](bool a, bool b, bool c) { return a && b && c; }},
        {"not A and B or not C", [](bool a, bool b, bool c) { return (!a && b) || !c; }},
        {"not (A or not B) or C and not C", [](bool a, bool b, bool) { return !(a || !b); }},
        {"((A or B) and (B or C)) or not (A and C)",
         [](bool a, bool b, bool c) { return ((a || b) && (b || c)) || !(a && c); }},
        {"not not A and B", [](bool a, bool b, bool) { return a && b; }},
        {"!(A && !B) || C", [](bool a, bool b, bool c) { return !(a && !b) || c; }},
        {"(A or (B and (C or A))) and not (B and C)",
         [](bool a, bool b, bool c) { return (a || (b && (c || a))) && !(b && c); }},
    };
    for (const Case& c : cases) {
        std::string text;
        for (const char* at = c.form; *at != '\0'; at++) {
            const char* atoms[] = {"boxes = 1", "goals = 1", "walls = 1"};
            // Capital A, B and C are replaced wherever they occur, so the forms must write their
            // keywords in small letters; "AND" would lose its first letter to a comparison.
            text += *at >= 'A' && *at <= 'C' ? atoms[*at - 'A'] : std::string(1, *at);
        }
        LevelQuery query;
        ASSERT_TRUE(compile_level_query(text.c_str(), &query, nullptr, nullptr)) << text;
        for (int ways = 0; ways < 8; ways++) {
            // Bits 0, 1 and 2 of the counter are the three truth values: 5 means A and C true, B
            // false. Stored as numbers they become 1 or 0, which is what the "= 1" comparisons
            // test.
            const bool a = ways & 1, b = ways & 2, c3 = ways & 4;
            LevelFacts facts;
            facts.numbers[propBoxes] = a;
            facts.numbers[propGoals] = b;
            facts.numbers[propWalls] = c3;
            EXPECT_EQ(level_query_passes(query, facts), c.expected(a, b, c3))
                << text << " with " << a << b << c3;
        }
    }
}

TEST(LevelQueryTest, TellsThePropertiesItReads) {
    LevelQuery query;
    // A query that was never compiled has no steps and passes even empty facts, so having no
    // filter needs no special case.
    EXPECT_TRUE(level_query_passes(query, LevelFacts()));
    ASSERT_TRUE(
        compile_level_query("boxes > 1 or title ~ \"x\" or not valid", &query, nullptr, nullptr));
    // One bit for each property named anywhere in the expression, including the operands of "or"
    // that a run may never reach.
    EXPECT_EQ(query.uses, (1u << propBoxes) | (1u << propTitle) | (1u << propValid));
    // Reuses the query on purpose: the bits of the previous expression must be gone, and constants
    // add none.
    ASSERT_TRUE(compile_level_query("3 = 3 and \"a\" < \"b\"", &query, nullptr, nullptr));
    EXPECT_EQ(query.uses, 0u);
}

TEST(LevelQueryTest, RefusesWithTheReasonAndColumn) {
    struct Case {
        std::string text;
        const char* reason;
        int column;
    };
    // Columns count bytes from 1. When something is missing at the end, the column is one past the
    // last byte: "width >" has 7 bytes and gives 8. An unclosed parenthesis is reported where it
    // opens, a type mismatch at its operator, and a bad number at its first character, the minus
    // sign included. With several faults the first one wins, as in "width > 3 # and (".
    const Case cases[] = {
        {"", "the expression is empty", 1},
        {" \t ", "the expression is empty", 1},
        {"wdth > 3",
         "unknown property \"wdth\" (the properties are width, height, boxes, goals, "
         "boxes_on_goals, walls, floor, reach, valid, level, title, author, file",
         1},
        {"title ~ corner",
         "unknown property \"corner\" (to compare with text, put it in double quotes)", 9},
        {"width > and boxes", "expected a number, a property or quoted text after \">\"", 9},
        {"width >", "expected a number, a property or quoted text after \">\"", 8},
        {"and width > 1", "expected a property, a number, quoted text, \"not\" or \"(\"", 1},
        {"width > 1 and",
         "expected a property, a number, quoted text, \"not\" or \"(\" after "
         "\"and\"",
         14},
        {"not", "after \"not\"", 4},
        {"()", "after \"(\"", 2},
        {"width", "expected a comparison operator (=, !=, <, <=, >, >= or ~) after \"width\"", 6},
        {"boxes 5", "expected a comparison operator", 7},
        {"(width > 1 and (boxes < 3)", "missing \")\" to close this \"(\"", 1},
        {"(width > 1) )", "\")\" without its \"(\"", 13},
        {"width > 1 boxes", "expected \"and\", \"or\" or the end after \"1\"", 11},
        {"(title = \"x\" boxes)", "expected \"and\", \"or\" or \")\" after quoted text", 14},
        {"1 < width < 5", "comparisons do not chain; join them with \"and\"", 11},
        {"width # 3", "unexpected character \"#\"", 7},
        {"width & 3", "unexpected character \"&\"", 7},
        {"width \xE2\x89\xA5 3", "unexpected character \"\xE2\x89\xA5\"", 7},
        {"width\x01", "unexpected byte 0x01", 6},
        {"\xFF\xFE", "unexpected byte 0xFF", 1},
        {"valid and title = \"abc", "quoted text without its closing quote", 19},
        {"title = \"a\\\"", "quoted text without its closing quote", 9},
        {"width > 9223372036854775808", "the number \"9223372036854775808\" is out of range", 9},
        {"width > -9223372036854775809", "out of range", 9},
        {"width > 10x", "malformed number \"10x\"", 9},
        {"title = 3", "comparing text with a number", 7},
        {"3 != author", "comparing a number with text", 3},
        {"width ~ 3", "\"~\" compares texts, not numbers", 7},
        {"width > 3 # and (", "unexpected character \"#\"", 11},
        {std::string(101, '(') + "valid" + std::string(101, ')'),
         "parentheses nested more than 100 deep", 101},
        {"valid" + std::string(maxLevelQueryBytes - 4, ' '),
         "the expression is longer than 10000 bytes", 10001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        LevelQuery query;
        std::string error;
        int column = 0;
        EXPECT_FALSE(compile_level_query(c.text.c_str(), &query, &error, &column));
        // The reason is looked for inside the message, so a case may give just the telling part of
        // a longer one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(column, c.column);
        EXPECT_TRUE(query.steps.empty());
    }
}

TEST(LevelQueryTest, ShowsTheFaultUnderTheExpression) {
    // The expression is indented by two blanks, so a fault at column 9 has 2 + 8 = 10 blanks
    // before its caret.
    EXPECT_EQ(level_query_error_text("width > and boxes",
                                     "expected a number, a property or quoted text after \">\"", 9),
              "--where: expected a number, a property or quoted text after \">\" at column 9\n"
              "  width > and boxes\n"
              "          ^");
    // A tab stays a tab above the caret, a character of two bytes takes one place, a line end
    // shows as a blank.
    EXPECT_EQ(level_query_error_text("\ttitle ~ \"\xC3\x84\"\nx", "a", 15),
              "--where: a at column 15\n"
              "  \ttitle ~ \"\xC3\x84\" x\n"
              "  \t            ^");

    // A long expression is cut to the part around the fault.
    std::string text;
    for (int term = 0; term < 40; term++) {
        text += "width > 1 and ";
    }
    // The right side is built before the append, so the text is 560 bytes, the fault, and the same
    // 560 bytes again. The '#' at column 561 is far from both ends, which forces a cut on each
    // side.
    text += "# and " + text;
    LevelQuery query;
    std::string error;
    int column = 0;
    ASSERT_FALSE(compile_level_query(text.c_str(), &query, &error, &column));
    const std::string shown = level_query_error_text(text.c_str(), error, column);
    // The message has three lines: reason, expression, caret. Each start is one past a line end,
    // and the expression's length leaves out its own line end.
    const std::size_t expression = shown.find('\n') + 1;
    const std::size_t caret = shown.find('\n', expression) + 1;
    const std::string expressionLine = shown.substr(expression, caret - 1 - expression);
    const std::string caretLine = shown.substr(caret);
    EXPECT_LT(expressionLine.size(), 100u);
    EXPECT_EQ(expressionLine.substr(0, 5), "  ...");
    EXPECT_EQ(expressionLine.substr(expressionLine.size() - 3), "...");
    // The first character that is not blank is also the last, so the line holds a single mark and
    // nothing after it.
    EXPECT_EQ(caretLine.find_first_not_of(' '), caretLine.size() - 1);
    // Equal offsets mean equal places here, since this expression has neither tabs nor characters
    // of several bytes.
    EXPECT_EQ(expressionLine[caretLine.size() - 1], '#');
}

}  // namespace
