// level_query.cpp: reads a --where expression into a flat program of steps, and runs the
// program on the facts of a level.
#include "collection/level_query.h"

#include <cstring>

namespace {

// Indexed by LevelProperty, so the order must follow that enum. The names must be in lower case,
// because word_is folds only the user's word and compares it with the name as written.
const char* const propertyNames[propertyCount] = {
    "width", "height", "boxes", "goals", "boxes_on_goals", "walls", "floor",
    "reach", "valid",  "level", "title", "author",         "file",
};

// Relies on title, author and file being the last properties of the enum. A numeric property added
// after propTitle would be taken for text.
bool is_text_property(int32_t property) { return property >= propTitle; }

// Folds A to Z only and does not depend on the locale. Bytes of UTF-8 characters pass through
// unchanged.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_word_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

bool is_word_character(char c) { return is_word_start(c) || (c >= '0' && c <= '9'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Whether the `length` bytes at `word` spell `name`, letters in any case.
bool word_is(const char* word, std::size_t length, const char* name) {
    // `word` is a slice of the expression with no zero of its own, so the length bounds the loop.
    // Both must end together: "wall" and "wallsx" each fail against "walls".
    std::size_t at = 0;
    for (; at < length && name[at] != '\0'; at++) {
        if (folded(word[at]) != name[at]) {
            return false;
        }
    }
    return at == length && name[at] == '\0';
}

enum TokenKind {
    tokenEnd,
    tokenWord,
    tokenNumber,
    tokenText,
    tokenComparison,
    tokenAnd,
    tokenOr,
    tokenNot,
    tokenOpen,
    tokenClose,
    // A fault of the text itself: `text` says what it is. The tokens end with it.
    tokenFault,
};

// `begin` and `length` refer to the expression as typed, so messages can quote it and point at it,
// while `text` and `number` hold the decoded value.
struct Token {
    TokenKind kind = tokenEnd;
    // Where it is in the expression.
    std::size_t begin = 0;
    std::size_t length = 0;
    QueryComparison comparison = compareEqual;
    // A word: the property of that name, or -1.
    int32_t property = -1;
    int64_t number = 0;
    // Quoted text, its escapes undone; or the message of a fault.
    std::string text;
};

// `text` in quotes, cut short when long.
std::string quoted(const char* text, std::size_t length) {
    const std::size_t shown = 24;
    if (length > shown) {
        return "\"" + std::string(text, shown) + "...\"";
    }
    return "\"" + std::string(text, length) + "\"";
}

// The number of bytes of the UTF-8 character at `text`, or 0 when no whole one begins there.
std::size_t utf8_length(const char* text) {
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 begin no valid character and leave the length at
    // 0. The bytes 0xC3 0xA9 give 2.
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    }
    for (std::size_t at = 1; at < length; at++) {
        // The closing zero is not a continuation byte, so a character cut off by the end of the
        // expression returns 0 here before anything past the end is read.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

std::string unexpected_character(const char* at) {
    const unsigned char c = static_cast<unsigned char>(*at);
    // Visible ASCII is quoted as it is, and a whole UTF-8 character is quoted in full. What
    // remains, control bytes and broken sequences, is shown in hex: byte 7 becomes "0x07".
    if (c > ' ' && c < 0x7F) {
        return "unexpected character " + quoted(at, 1);
    }
    const std::size_t length = utf8_length(at);
    if (length > 0) {
        return "unexpected character " + quoted(at, length) + "; only quoted text may hold it";
    }
    const char digits[] = "0123456789ABCDEF";
    const char hex[] = {'0', 'x', digits[c >> 4], digits[c & 15], '\0'};
    return std::string("unexpected byte ") + hex;
}

// Reads the number of `length` digits at `text` (a "-" before them when `negative`). False
// when it is out of range.
bool read_number(const char* text, std::size_t length, bool negative, int64_t* number) {
    // The negative side reaches one further than the positive: 9223372036854775808 against
    // 9223372036854775807.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    uint64_t value = 0;
    for (std::size_t at = 0; at < length; at++) {
        const uint64_t digit = static_cast<uint64_t>(text[at] - '0');
        // Tested before the multiplication, so `value` never passes the limit. With
        // 922337203685477580 read and a positive limit, a next digit 7 gives (limit - 7) / 10 =
        // 922337203685477580 and is accepted, while 8 gives a quotient one lower and is refused.
        if (value > (limit - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    // Negated as unsigned, so that the most negative number needs no signed overflow.
    *number = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
    return true;
}

// The token at `at` of `text` (blanks passed over before it).
Token read_token(const char* text, std::size_t at) {
    // `end` moves to one past the token's last byte, and the length is taken from it at the
    // bottom. The kind is chosen from the first byte and at most one byte after it.
    Token token;
    token.begin = at;
    const char c = text[at];
    // At the closing zero there is no next byte to read.
    const char next = c == '\0' ? '\0' : text[at + 1];
    std::size_t end = at + 1;
    if (c == '\0') {
        token.kind = tokenEnd;
        end = at;
    } else if (c == '(' || c == ')') {
        token.kind = c == '(' ? tokenOpen : tokenClose;
    } else if (c == '=' || c == '<' || c == '>' || c == '~' || (c == '!' && next == '=')) {
        token.kind = tokenComparison;
        // "=" and "==" give the same comparison. "~" takes no "=" after it, so "~=" becomes two
        // comparison tokens, and the parser then refuses the second where it wants an operand.
        const bool orEqual = next == '=' && c != '~';
        end += orEqual ? 1 : 0;
        switch (c) {
            case '=':
                token.comparison = compareEqual;
                break;
            case '!':
                token.comparison = compareNotEqual;
                break;
            case '<':
                token.comparison = orEqual ? compareLessOrEqual : compareLess;
                break;
            case '>':
                token.comparison = orEqual ? compareGreaterOrEqual : compareGreater;
                break;
            default:
                token.comparison = compareContains;
                break;
        }
    } else if (c == '!') {
        token.kind = tokenNot;
    } else if ((c == '&' || c == '|') && next == c) {
        token.kind = c == '&' ? tokenAnd : tokenOr;
        end++;
    } else if (c == '"') {
        token.kind = tokenText;
        while (text[end] != '"') {
            if (text[end] == '\0') {
                token.kind = tokenFault;
                token.text = "quoted text without its closing quote";
                // The length stays 0 on this return. That does no harm, since a fault is the last
                // token and nothing advances past it.
                return token;
            }
            // Stepping over the backslash appends the escaped character without testing it as a
            // closing quote: "a\"b" yields a"b. Before any other character the backslash is kept.
            if (text[end] == '\\' && (text[end + 1] == '"' || text[end + 1] == '\\')) {
                end++;
            }
            token.text += text[end];
            end++;
        }
        end++;
    } else if (is_digit(c) || (c == '-' && is_digit(next))) {
        token.kind = tokenNumber;
        const std::size_t digits = c == '-' ? at + 1 : at;
        while (is_digit(text[end])) {
            end++;
        }
        const std::size_t digitsEnd = end;
        // Letters stuck to the digits are taken in as well, so "12abc" is reported whole as one
        // malformed number instead of as a number followed by a stray word.
        while (is_word_character(text[end])) {
            end++;
        }
        if (end != digitsEnd) {
            token.kind = tokenFault;
            token.text = "malformed number " + quoted(text + at, end - at);
        } else if (!read_number(text + digits, end - digits, c == '-', &token.number)) {
            token.kind = tokenFault;
            token.text = "the number " + quoted(text + at, end - at) + " is out of range";
        }
    } else if (is_word_start(c)) {
        while (is_word_character(text[end])) {
            end++;
        }
        const char* word = text + at;
        const std::size_t length = end - at;
        // The joining words are tested before the property names, so a property named like one of
        // them could never be reached.
        if (word_is(word, length, "and")) {
            token.kind = tokenAnd;
        } else if (word_is(word, length, "or")) {
            token.kind = tokenOr;
        } else if (word_is(word, length, "not")) {
            token.kind = tokenNot;
        } else {
            token.kind = tokenWord;
            // An unmatched word is not a fault yet: it keeps property -1 for parse_operand, which
            // knows whether the other side was text and words its message to suit.
            for (int32_t property = 0; property < propertyCount; property++) {
                if (word_is(word, length, propertyNames[property])) {
                    token.property = property;
                }
            }
        }
    } else {
        token.kind = tokenFault;
        token.text = unexpected_character(text + at);
    }
    token.length = end - at;
    return token;
}

// The tokens of `text`, ending with an end or a fault token.
std::vector<Token> read_tokens(const char* text) {
    std::vector<Token> tokens;
    std::size_t at = 0;
    // Every token other than the last kinds is at least one byte long, so the loop advances until
    // an end or a fault. The parser relies on that final token: it never steps past it, so
    // current() has a token to return.
    for (;;) {
        while (is_blank(text[at])) {
            at++;
        }
        tokens.push_back(read_token(text, at));
        const Token& token = tokens.back();
        if (token.kind == tokenEnd || token.kind == tokenFault) {
            return tokens;
        }
        at += token.length;
    }
}

// The state of one reading: `at` is an index into `tokens`, while `faultAt` is a byte offset into
// `text`. Steps go straight into `query` as they are parsed.
struct Parser {
    const char* text;
    std::vector<Token> tokens;
    std::size_t at;
    int depth;
    LevelQuery* query;
    std::string message;
    std::size_t faultAt;
};

const Token& current(const Parser& parser) { return parser.tokens[parser.at]; }

// Returns false so that a caller can record the fault and give up in one statement. Callers pass
// the false on at once, which keeps the first fault as the one reported.
bool fail(Parser& parser, const std::string& message, std::size_t at) {
    parser.message = message;
    parser.faultAt = at;
    return false;
}

// The current token is not one of `expected`; a fault of the text is told as itself.
bool unexpected(Parser& parser, const char* expected) {
    const Token& token = current(parser);
    if (token.kind == tokenFault) {
        return fail(parser, token.text, token.begin);
    }
    std::string message = std::string("expected ") + expected;
    // The first token has nothing before it to name. Quoted text is only described, since
    // repeating it would put quotes inside quotes.
    if (parser.at > 0) {
        const Token& before = parser.tokens[parser.at - 1];
        message += " after ";
        message += before.kind == tokenText ? std::string("quoted text")
                                            : quoted(parser.text + before.begin, before.length);
    }
    return fail(parser, message, token.begin);
}

// Returns an index and not a reference, because later steps may make the vector move its contents.
std::size_t add_step(Parser& parser, QueryStepKind kind) {
    QueryStep step;
    step.kind = kind;
    parser.query->steps.push_back(step);
    return parser.query->steps.size() - 1;
}

// Reads one side of a comparison into `operand`; `isText` tells its type.
bool parse_operand(Parser& parser, const char* expected, bool leftIsText, QueryOperand* operand,
                   bool* isText) {
    const Token& token = current(parser);
    if (token.kind == tokenWord && token.property < 0) {
        std::string message = "unknown property " + quoted(parser.text + token.begin, token.length);
        // After a text on the left, as in title = foo, the likely slip is missing quotes.
        // Otherwise the full list of names is shown.
        if (leftIsText) {
            message += " (to compare with text, put it in double quotes)";
        } else {
            message += " (the properties are ";
            for (int property = 0; property < propertyCount; property++) {
                message += property > 0 ? ", " : "";
                message += propertyNames[property];
            }
            message += ")";
        }
        return fail(parser, message, token.begin);
    }
    if (token.kind == tokenWord) {
        operand->property = token.property;
        *isText = is_text_property(token.property);
        // Records the property for whoever prepares the facts. The bit is set wherever the
        // property stands in the expression, even behind a jump that may skip it.
        parser.query->uses |= 1u << token.property;
    } else if (token.kind == tokenNumber) {
        operand->value = token.number;
        *isText = false;
    } else if (token.kind == tokenText) {
        // The text is stored under its index, which stays right when `texts` grows, as a pointer
        // would not.
        operand->value = static_cast<int64_t>(parser.query->texts.size());
        parser.query->texts.push_back(token.text);
        *isText = true;
    } else {
        return unexpected(parser, expected);
    }
    // Reached only with an accepted operand, so on failure the current token is still the one at
    // fault.
    parser.at++;
    return true;
}

bool parse_comparison(Parser& parser) {
    QueryStep step;
    bool leftIsText = false;
    if (!parse_operand(parser, "a property, a number, quoted text, \"not\" or \"(\"", false,
                       &step.left, &leftIsText)) {
        return false;
    }
    const Token& operation = current(parser);
    if (operation.kind != tokenComparison) {
        // Only "valid" may stand without an operator; it becomes the step valid != 0. A lone
        // number has property -1 and is refused like any other operand. The operator token is not
        // consumed here, so the joint or parenthesis after "valid" is left for the caller.
        if (step.left.property != propValid) {
            return unexpected(parser, "a comparison operator (=, !=, <, <=, >, >= or ~)");
        }
        step.kind = stepNumbers;
        step.comparison = compareNotEqual;
        step.right.value = 0;
        parser.query->steps.push_back(step);
        return true;
    }
    // Kept because faults of type are reported at the operator, which is behind the current token
    // once the right side is read.
    const std::size_t operationAt = operation.begin;
    step.comparison = operation.comparison;
    parser.at++;
    bool rightIsText = false;
    if (!parse_operand(parser, "a number, a property or quoted text", leftIsText, &step.right,
                       &rightIsText)) {
        return false;
    }
    if (leftIsText != rightIsText) {
        return fail(parser,
                    leftIsText ? "comparing text with a number" : "comparing a number with text",
                    operationAt);
    }
    // Both sides have the same type by now, so testing the left one is enough.
    if (step.comparison == compareContains && !leftIsText) {
        return fail(parser, "\"~\" compares texts, not numbers", operationAt);
    }
    // Without this check, 1 < width < 5 would fail with a general message about a missing "and" or
    // "or"; here it is told at the second "<".
    if (current(parser).kind == tokenComparison) {
        return fail(parser, "comparisons do not chain; join them with \"and\"",
                    current(parser).begin);
    }
    step.kind = leftIsText ? stepTexts : stepNumbers;
    parser.query->steps.push_back(step);
    return true;
}

bool parse_or(Parser& parser);

// A comparison or a group in parentheses, with the nots before it.
bool parse_not(Parser& parser) {
    // Pairs of nots cancel while reading, so "not not valid" adds no stepNot and three nots add
    // one.
    bool turned = false;
    while (current(parser).kind == tokenNot) {
        turned = !turned;
        parser.at++;
    }
    const Token& token = current(parser);
    if (token.kind != tokenOpen) {
        if (!parse_comparison(parser)) {
            return false;
        }
    } else {
        // Each open parenthesis recurses through parse_or, so this limit also bounds the call
        // stack. The depth drops again at the closing one, so groups side by side do not add up.
        if (parser.depth == maxLevelQueryDepth) {
            return fail(
                parser,
                "parentheses nested more than " + std::to_string(maxLevelQueryDepth) + " deep",
                token.begin);
        }
        const std::size_t open = token.begin;
        parser.depth++;
        parser.at++;
        if (!parse_or(parser)) {
            return false;
        }
        // At the end of the expression the fault is placed at the opening parenthesis. A fault
        // token goes to unexpected() instead, which reports it in its own words.
        if (current(parser).kind == tokenEnd) {
            return fail(parser, "missing \")\" to close this \"(\"", open);
        }
        if (current(parser).kind != tokenClose) {
            return unexpected(parser, "\"and\", \"or\" or \")\"");
        }
        parser.depth--;
        parser.at++;
    }
    // The step comes after the whole term, and jumps inside a group land on it. For not (a and b)
    // the steps are a, and-jump to 3, b, not: a false `a` skips `b` and is still turned over.
    if (turned) {
        add_step(parser, stepNot);
    }
    return true;
}

// Terms joined by `joint`; each joint's step jumps past the last term, with the value that
// decides the whole.
bool parse_joined(Parser& parser, TokenKind joint) {
    // One function serves both levels: terms of "or" are chains of "and", and terms of "and" come
    // from parse_not. That nesting is what makes "and" bind tighter.
    const bool isOr = joint == tokenOr;
    if (!(isOr ? parse_joined(parser, tokenAnd) : parse_not(parser))) {
        return false;
    }
    std::vector<std::size_t> jumps;
    while (current(parser).kind == joint) {
        // The jump goes in before the right-hand term, since it must decide on the left value
        // alone. Its target is not known until the chain ends, so its index is kept for the loop
        // below.
        jumps.push_back(add_step(parser, isOr ? stepOrJump : stepAndJump));
        parser.at++;
        if (!(isOr ? parse_joined(parser, tokenAnd) : parse_not(parser))) {
            return false;
        }
    }
    std::vector<QueryStep>& steps = parser.query->steps;
    // For a or b and c the steps are a, or-jump, b, and-jump, c, and both jumps get target 5, the
    // end. A target may equal the number of steps, which ends the run.
    for (std::size_t jump : jumps) {
        steps[jump].jump = static_cast<uint32_t>(steps.size());
    }
    return true;
}

bool parse_or(Parser& parser) { return parse_joined(parser, tokenOr); }

bool compile(Parser& parser) {
    const std::size_t length = std::strlen(parser.text);
    // Checked before the tokens are read, so an overlong expression costs only the length scan.
    if (length > maxLevelQueryBytes) {
        return fail(
            parser,
            "the expression is longer than " + std::to_string(maxLevelQueryBytes) + " bytes",
            maxLevelQueryBytes);
    }
    parser.tokens = read_tokens(parser.text);
    // The first token is already an end when the text holds nothing but blanks, so that counts as
    // empty too.
    if (current(parser).kind == tokenEnd) {
        return fail(parser, "the expression is empty", 0);
    }
    if (!parse_or(parser)) {
        return false;
    }
    // parse_or stops at the first token it can't use. A closing parenthesis left over here has no
    // open group, as parse_not consumes those that do.
    if (current(parser).kind == tokenClose) {
        return fail(parser, "\")\" without its \"(\"", current(parser).begin);
    }
    if (current(parser).kind != tokenEnd) {
        return unexpected(parser, "\"and\", \"or\" or the end");
    }
    return true;
}

bool text_holds(const char* text, const char* part) {
    // Needed for an empty `text`: the loop below would not run and would deny that it holds "".
    if (*part == '\0') {
        return true;
    }
    for (; *text != '\0'; text++) {
        std::size_t at = 0;
        // Stops at the end of `text` as well, since its zero can't equal a nonzero byte of `part`.
        while (part[at] != '\0' && folded(text[at]) == folded(part[at])) {
            at++;
        }
        if (part[at] == '\0') {
            return true;
        }
        // `text` ran out while still matching, so any later start has fewer bytes left than `part`
        // needs. Looking for "cd" in "abc" ends here at the "c".
        if (text[at] == '\0') {
            return false;
        }
    }
    return false;
}

int64_t number_of(const QueryOperand& operand, const LevelFacts& facts) {
    if (operand.property < 0) {
        return operand.value;
    }
    // The owed bit must be tested before the number is read, because until then the entry holds no
    // count. The callback clears the bit, so a property read twice in a filter is counted once.
    if ((facts.owed >> operand.property & 1) != 0) {
        facts.count(facts, static_cast<LevelProperty>(operand.property));
    }
    return facts.numbers[operand.property];
}

const char* text_of(const QueryOperand& operand, const LevelQuery& query, const LevelFacts& facts) {
    // Steps on texts are made only when both sides are text, so what is not one of these three
    // properties is a quoted text, with its index in `value`.
    switch (operand.property) {
        case propTitle:
            return facts.title;
        case propAuthor:
            return facts.author;
        case propFile:
            return facts.file;
        default:
            return query.texts[static_cast<std::size_t>(operand.value)].c_str();
    }
}

// Whether `order` (left against right: below, at or above 0) meets `comparison`.
bool order_meets(int order, QueryComparison comparison) {
    switch (comparison) {
        case compareEqual:
            return order == 0;
        case compareNotEqual:
            return order != 0;
        case compareLess:
            return order < 0;
        case compareLessOrEqual:
            return order <= 0;
        case compareGreater:
            return order > 0;
        case compareGreaterOrEqual:
            return order >= 0;
        // Order says nothing about containment. level_query_passes sends this comparison to
        // text_holds and does not bring it here.
        case compareContains:
            break;
    }
    return false;
}

}  // namespace

const char* level_property_name(LevelProperty property) {
    return property >= 0 && property < propertyCount ? propertyNames[property] : "";
}

bool compile_level_query(const char* text, LevelQuery* query, std::string* error,
                         int* errorColumn) {
    *query = LevelQuery();
    // A null text is read as an empty one and fails as such, at column 1. The parser writes into
    // the caller's query, so a failed read can leave steps, texts and bits there until it is reset
    // below.
    Parser parser{text != nullptr ? text : "", {}, 0, 0, query, std::string(), 0};
    if (compile(parser)) {
        return true;
    }
    *query = LevelQuery();
    if (error != nullptr) {
        *error = parser.message;
    }
    if (errorColumn != nullptr) {
        *errorColumn = static_cast<int>(parser.faultAt) + 1;
    }
    return false;
}

std::string level_query_error_text(const char* text, const std::string& error, int errorColumn) {
    if (text == nullptr) {
        text = "";
    }
    const std::size_t length = std::strlen(text);
    // Columns below 1 are taken as the start, and those past the end as the end, so `at` is a
    // valid offset, at most that of the closing zero.
    std::size_t at = errorColumn > 1 ? static_cast<std::size_t>(errorColumn - 1) : 0;
    at = at < length ? at : length;
    // A long expression is shown from a little before the column to a little after it, cut
    // between UTF-8 characters.
    const std::size_t before = 50;
    const std::size_t after = 25;
    const auto inside = [text](std::size_t place) {
        return (static_cast<unsigned char>(text[place]) & 0xC0) == 0x80;
    };
    // The extra 10 avoids cutting off just a few bytes: at offset 60 the expression is shown from
    // its start, and at 61 it is cut to begin at 11.
    std::size_t begin = at > before + 10 ? at - before : 0;
    while (begin < at && inside(begin)) {
        begin++;
    }
    std::size_t end = length - at > after + 10 ? at + after : length;
    // The start moves forward and the end moves back, so a character split by a cut is left out
    // whole. Neither passes `at`.
    while (end > at && inside(end)) {
        end--;
    }
    std::string shown = begin > 0 ? "..." : "";
    // Three blanks stand under the leading "...", which keeps the caret line in step.
    std::string caret = begin > 0 ? "   " : "";
    for (std::size_t place = begin; place < end; place++) {
        const unsigned char c = static_cast<unsigned char>(text[place]);
        // Each control character becomes one blank, so a line break in the expression can't split
        // the shown line from its caret.
        const bool control = (c < ' ' && c != '\t') || c == 0x7F;
        shown += control ? ' ' : text[place];
        // Tabs are repeated in the caret line so that both lines expand alike, and continuation
        // bytes add nothing, so a two-byte character moves the caret by one blank.
        if (place < at && c == '\t') {
            caret += '\t';
        } else if (place < at && !inside(place)) {
            caret += ' ';
        }
    }
    if (end < length) {
        shown += "...";
    }
    return "--where: " + error + " at column " + std::to_string(errorColumn) + "\n  " + shown +
           "\n  " + caret + "^";
}

bool level_query_passes(const LevelQuery& query, const LevelFacts& facts) {
    const QueryStep* const steps = query.steps.data();
    const std::size_t count = query.steps.size();
    // With boxes at 3, the filter boxes >= 4 and reach > 10 sets this false at step 0. Step 1 then
    // jumps to 3, the end, so the reach is never asked for and, if owed, never counted.
    bool value = true;
    std::size_t at = 0;
    while (at < count) {
        const QueryStep& step = steps[at];
        switch (step.kind) {
            case stepNumbers: {
                const int64_t left = number_of(step.left, facts);
                const int64_t right = number_of(step.right, facts);
                // Compared and not subtracted, since the difference of two 64-bit numbers can
                // overflow.
                value = order_meets(left < right ? -1 : left > right ? 1 : 0, step.comparison);
                break;
            }
            case stepTexts: {
                const char* left = text_of(step.left, query, facts);
                const char* right = text_of(step.right, query, facts);
                value = step.comparison == compareContains
                            ? text_holds(left, right)
                            : order_meets(std::strcmp(left, right), step.comparison);
                break;
            }
            case stepNot:
                value = !value;
                break;
            // A taken jump leaves the value as it is, and that value becomes the result of the
            // whole chain. The continue skips the increment below, which would otherwise pass over
            // the target step.
            case stepAndJump:
                if (!value) {
                    at = step.jump;
                    continue;
                }
                break;
            case stepOrJump:
                if (value) {
                    at = step.jump;
                    continue;
                }
                break;
        }
        at++;
    }
    return value;
}
