// lurd_reader.cpp: finds a move string in the pattern text, in plain letters, GB2312 direction
// ideographs or GB2312 arrows, and makes the pattern it covers.
#include "pattern/lurd_reader.h"

#include "base/output.h"
#include "grid/normalize.h"
#include "pattern/lurd_to_xsb.h"
#include "pattern/move_step.h"
#include "report/render.h"

namespace {

// A two-byte code and the move letter it stands for.
struct PairCode {
    // Unsigned, so that codes above 0x7F compare equal to the bytes of a line, which are cast the
    // same way in pair_letter.
    unsigned char first;
    unsigned char second;
    char letter;
};

// The pairs must stay the same as those line_source.cpp writes for the ideographs, or text given
// in UTF-8 would no longer be recognized.
constexpr PairCode chineseCodes[] = {
    {0xC9, 0xCF, 'u'}, {0xCF, 0xC2, 'd'}, {0xD7, 0xF3, 'l'}, {0xD3, 0xD2, 'r'}};
constexpr PairCode arrowCodes[] = {
    {0xA1, 0xFC, 'u'}, {0xA1, 0xFD, 'd'}, {0xA1, 0xFB, 'l'}, {0xA1, 0xFA, 'r'}};

// The length of a line up to its end, a NUL, a CR or an LF.
std::size_t line_length(const std::string& line) {
    // A std::string can hold a NUL or a line end inside it; what follows one is ignored by all the
    // line tests and append functions here.
    std::size_t length = 0;
    while (length < line.size() && line[length] != '\0' && line[length] != '\r' &&
           line[length] != '\n') {
        length++;
    }
    return length;
}

// The steps are thrown away; what counts is whether move_step accepts the letter, so this test and
// the replay of moves cannot disagree on what a move is.
bool is_move_letter(char c) {
    int32_t rowStep;
    int32_t colStep;
    return move_step(c, &rowStep, &colStep);
}

// Reads the bytes at k and k + 1, so the caller has to keep both within the line. Gives 0 when the
// pair is not in the table.
template <std::size_t N>
char pair_letter(const PairCode (&codes)[N], const std::string& line, std::size_t k) {
    const auto first = static_cast<unsigned char>(line[k]);
    const auto second = static_cast<unsigned char>(line[k + 1]);
    for (const PairCode& code : codes) {
        if (code.first == first && code.second == second) {
            return code.letter;
        }
    }
    return 0;
}

// The whole line must be made of pairs from one table; a single blank or foreign byte refuses it.
template <std::size_t N>
bool is_pair_line(const PairCode (&codes)[N], const std::string& line) {
    const std::size_t length = line_length(line);
    // An odd length cannot be split into pairs. Refusing the empty line matters too, since
    // read_notation counts on it to stop.
    if (length == 0 || length % 2 != 0) {
        return false;
    }
    for (std::size_t k = 0; k < length; k += 2) {
        if (pair_letter(codes, line, k) == 0) {
            return false;
        }
    }
    return true;
}

template <std::size_t N>
void append_pairs(const PairCode (&codes)[N], const std::string& line, std::string& moves) {
    const std::size_t length = line_length(line);
    // The bound k + 1 < length leaves out a single byte at the end, so pair_letter does not read
    // past the line.
    for (std::size_t k = 0; k + 1 < length; k += 2) {
        const char letter = pair_letter(codes, line, k);
        if (letter != 0) {
            moves += letter;
        }
    }
}

// Drops the blanks that is_plain_lurd_line lets through: "lu rR" adds "lurR", with the case of the
// letters kept.
void append_plain_lurd(const std::string& line, std::string& moves) {
    const std::size_t length = line_length(line);
    for (std::size_t k = 0; k < length; k++) {
        if (is_move_letter(line[k])) {
            moves += line[k];
        }
    }
}

void append_chinese_lurd(const std::string& line, std::string& moves) {
    append_pairs(chineseCodes, line, moves);
}

void append_arrow_lurd(const std::string& line, std::string& moves) {
    append_pairs(arrowCodes, line, moves);
}

// Fills `moves` from the first block of lines of one notation; false when it has none.
bool read_notation(const LineSource& text, bool (*is_line)(const std::string&),
                   void (*append)(const std::string&, std::string&), std::string& moves) {
    moves.clear();
    int i = first_line_where(text, is_line);
    if (i < 0) {
        return false;
    }
    // The index steps past the first line here, so inside the loop `i` is the line to fetch next.
    const std::string* line = &source_line(text, i++);
    // No separate test for the end of the text is needed: past it source_line gives an empty line,
    // which none of the three notations accepts. The block also ends at the first line of another
    // kind, and later blocks are not read.
    while (is_line(*line)) {
        append(*line, moves);
        line = &source_line(text, i);
        i++;
    }
    return true;
}

}  // namespace

bool is_plain_lurd_line(const std::string& line) {
    const std::size_t length = line_length(line);
    if (length == 0) {
        return false;
    }
    for (std::size_t k = 0; k < length; k++) {
        const char c = line[k];
        if (!is_move_letter(c) && c != ' ' && c != '\t') {
            return false;
        }
    }
    return true;
}

bool is_chinese_lurd_line(const std::string& line) { return is_pair_line(chineseCodes, line); }

bool is_arrow_lurd_line(const std::string& line) { return is_pair_line(arrowCodes, line); }

// Chooses the notation anew for each line, so lines in different notations can be joined in one
// string, unlike in read_notation. It adds to `moves` without clearing it, and leaves it alone
// when it returns false.
bool append_lurd_line(const std::string& line, std::string& moves) {
    if (is_plain_lurd_line(line)) {
        append_plain_lurd(line, moves);
    } else if (is_chinese_lurd_line(line)) {
        append_chinese_lurd(line, moves);
    } else if (is_arrow_lurd_line(line)) {
        append_arrow_lurd(line, moves);
    } else {
        return false;
    }
    return true;
}

LurdResult read_lurd_pattern(const LineSource& text, const SearchOptions& options,
                             CompiledPattern& pattern, std::string& paneText,
                             std::string* problem) {
    std::string moves;
    // Plain letters are looked for in the whole text before the other notations get a turn, so a
    // plain block wins even when ideographs stand above it.
    if (!read_notation(text, is_plain_lurd_line, append_plain_lurd, moves)) {
        paneText += "\r\nCan't find LURD format, trying to read Chinese LURD format...\r\n";
        if (!read_notation(text, is_chinese_lurd_line, append_chinese_lurd, moves)) {
            paneText +=
                "\r\nCan't find Chinese LURD format, trying to read arrow LURD format...\r\n";
            if (!read_notation(text, is_arrow_lurd_line, append_arrow_lurd, moves)) {
                paneText += "\r\nCan't find arrow LURD format\r\n";
                return lurdNotFound;
            }
        }
    }

    // Checked before the size is narrowed to int32_t for LURD2XSB.
    if (moves.size() > maxLurdMoves) {
        paneText += output_format("LURD string is longer than %d moves.\r\n",
                                  static_cast<int>(maxLurdMoves));
        // `problem` is optional, while the pane text is written in either case.
        if (problem != nullptr) {
            *problem = format_text("the string holds %llu moves, more than %d",
                                   static_cast<unsigned long long>(moves.size()),
                                   static_cast<int>(maxLurdMoves));
        }
        return lurdRefused;
    }

    // Built apart from `pattern`, so a refusal leaves the caller's pattern as it was.
    CompiledPattern made;
    // The second argument is the index of the last move, not the count: "lurd" passes 3.
    if (!LURD2XSB(moves.c_str(), static_cast<int32_t>(moves.size()) - 1, options, made, paneText,
                  problem)) {
        return lurdRefused;
    }

    if (options.Debug) {
        paneText += output_format("\r\nThe LURD2XSB converted pattern has row = %d, col = %d",
                                  made.currentPattern->rows, made.currentPattern->cols);
        paneText += "\r\nBefore normalization:";
        paneText += level_text(made.currentPattern.get());
    }

    // normalize_level reads the converted level before reset puts the new one in its place and
    // frees the old.
    made.currentPattern.reset(normalize_level(made.currentPattern.get()));
    // The counts are taken from the normalized level, so this has to follow the reset.
    count_pattern_cells(made, made.currentPattern.get());

    if (options.Debug) {
        paneText += "After normalization:";
        paneText += level_text(made.currentPattern.get());
    }

    make_pattern_variants(made);
    made.patternFromLurd = true;
    // The letters are given away only now, after LURD2XSB has read them through c_str().
    made.lurdString = std::move(moves);
    // The caller's pattern is replaced in one step, once all the parts are in place.
    pattern = std::move(made);
    return lurdPatternReady;
}
