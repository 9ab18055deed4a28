// solution_reader_test.cpp: move strings read in bulk from lines, solution sections and tables.
#include <gtest/gtest.h>

#include "pattern/lurd_reader.h"
#include "solutions/solution_reader.h"
#include "testing/test_support.h"

namespace {

// Feeds the solution reader texts in memory and files in a temporary folder, and compares the
// moves, lines, columns and problems it gathers in a SolutionSet. The first test walks a table of
// cases, each with a fresh set, so nothing carries over between them. The second reads a whole
// folder and checks the wording of places and problems. An expected line counts from 1 and
// includes blank lines; for a solution section it is the heading's line, not that of the first
// move.
struct Expected {
    std::string moves;
    int64_t line;
    std::vector<std::string> columns;
};

}  // namespace

TEST(SolutionReaderTest, ReadsLinesSectionsAndTables) {
    struct Case {
        const char* name;
        std::string text;
        SolutionTextKind kind;
        std::vector<Expected> solutions;
        std::vector<int64_t> problemLines;
        std::vector<std::string> header;
    };
    const Case cases[] = {
        {"one string a line, in the three notations",
         "rRR\r\nuu LL\n\n\xE2\x86\x92\xE2\x86\x92\n\xE4\xB8\x8A\xE5\x8F\xB3\nnot moves\n",
         solutionTextAny,
         {{"rRR", 1, {}}, {"uuLL", 2, {}}, {"rr", 4, {}}, {"ur", 5, {}}},
         {},
         {}},
        {"solution sections of a collection; a word of move letters is a title there",
         "#####\n#@$.#\n#####\nDull\nSolution\nrR\nL\n\n#####\n#@$.#\n#####\nSOLUTION: R\n"
         "moves\nTitle: x\n",
         solutionTextAny,
         {{"rRL", 5, {}}, {"R", 12, {}}},
         {13},
         {}},
        {"a table with a header, a bad row and arrows",
         "file\tlevel\tlurd\na.sok\t1\tRR\nb.sok\t2\tnot "
         "moves\n\nc.sok\t3\t\xE2\x86\x91\xE2\x86\x91\n",
         solutionTextAny,
         {{"RR", 2, {"a.sok", "1"}}, {"uu", 5, {"c.sok", "3"}}},
         {3},
         {"file", "level"}},
        {"a table without a header, named so",
         "x\tR\ny\tL\n",
         solutionTextTable,
         {{"R", 1, {"x"}}, {"L", 2, {"y"}}},
         {},
         {}},
        {"moves on a heading's line are read as moves, whatever their notation",
         std::string("Solution: \xE2\x86\x92\xE2\x86\x92\nMoves: rL\0\0n\n", 30),
         solutionTextAny,
         {{"rr", 1, {}}, {"rL", 2, {}}},
         {},
         {}},
        {"too many moves",
         std::string(maxLurdMoves + 1, 'r') + "\nR\n",
         solutionTextAny,
         {{"R", 2, {}}},
         {1},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolutionSet set;
        read_solution_text(c.text, "s.txt", c.kind, set);
        // Stops the test on a wrong count, before the loop below could index past the end of
        // set.solutions.
        ASSERT_EQ(set.solutions.size(), c.solutions.size());
        for (std::size_t i = 0; i < c.solutions.size(); i++) {
            // A solution holds a key into set.moves, not the text itself, so the moves are looked
            // up before they are compared.
            EXPECT_EQ(set.moves[set.solutions[i].moves], c.solutions[i].moves);
            EXPECT_EQ(set.solutions[i].line, c.solutions[i].line);
            EXPECT_EQ(set.solutions[i].columns, c.solutions[i].columns);
        }
        std::vector<int64_t> problemLines;
        for (const SolutionProblem& problem : set.problems) {
            problemLines.push_back(problem.line);
        }
        EXPECT_EQ(problemLines, c.problemLines);
        EXPECT_EQ(set.files[0].header, c.header);
    }
}

TEST(SolutionReaderTest, FolderIsReadFileByFileAndProblemsNameTheirPlace) {
    const std::string folder = make_temp_folder();
    // Written before a.tsv but expected after it below: the results follow the names, not the
    // order of writing.
    write_file(folder + "/b.txt", "Solution\nLURD\n");
    write_file(folder + "/a.tsv", "name\tmoves\nfirst\tR\nsecond\t\n");
    // Its R would count as a third solution if this file were read; the expected count of two
    // shows that it is passed over.
    write_file(folder + "/notes.md", "R\n");
    SolutionSet set;
    std::string error;
    ASSERT_TRUE(read_solution_files(folder, set, error)) << error;
    ASSERT_EQ(set.solutions.size(), 2u);
    EXPECT_EQ(solution_place(set, set.solutions[0]),
              "\"" + path_in(folder, "a.tsv") + "\", line 2");
    EXPECT_EQ(set.moves[set.solutions[1].moves], "LURD");
    ASSERT_EQ(set.problems.size(), 1u);
    EXPECT_EQ(solution_problem_text(set, set.problems[0]),
              "\"" + path_in(folder, "a.tsv") +
                  "\", line 3: the last column holds no moves; passed over");
    EXPECT_FALSE(read_solution_files(folder + "/none.txt", set, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}
