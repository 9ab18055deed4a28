// Tests of the level renderings for the output pane and the results file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core_test.h"
#include "report/render.h"

namespace {

class RenderTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        path_ = make_temp_folder() + "/output.html";
    }

    // What print_level_html writes for `rows` to a results file.
    std::string html_of(const Rows& rows) {
        FILE* file = std::fopen(path_.c_str(), "w");
        EXPECT_NE(file, nullptr);
        if (file == nullptr) {
            return "";
        }
        const LevelPtr level(level_from_rows(rows));
        print_level_html(file, level.get());
        std::fclose(file);
        return read_text_file(path_);
    }

    std::string path_;
};

TEST_F(RenderTest, TextRowsKeepEveryCellAndGoBetweenLineEnds) {
    const LevelPtr level(level_from_rows({"#####", "#@$ #", "  ## "}));
    print_level_text(nullptr, level.get());
    EXPECT_EQ(recorded.output, "\r\n\r\n#####\r\n#@$ #\r\n  ## \r\n\r\n");
    EXPECT_EQ(level_text(level.get()), recorded.output);
    EXPECT_EQ(level_rows(level.get()), (Rows{"#####", "#@$ #", "  ## "}));
}

TEST_F(RenderTest, HtmlOfWallsIsPicturesThenPreformattedCopy) {
    EXPECT_EQ(html_of({"##", "##"}),
              "<br>"
              "<img src=\"p_wall.png\"><img src=\"p_wall.png\"><br>\n"
              "<img src=\"p_wall.png\"><img src=\"p_wall.png\"><br>\n"
              "\n\n<pre>\n\n"
              "##\n"
              "##\n"
              "\n</pre><br>\n");
}

TEST_F(RenderTest, HtmlNamesOneTilePerCellAndNoneForOtherCharacters) {
    EXPECT_EQ(html_of({" .$*#@+", "#x#"}),
              "<br>"
              "<img src=\"p_floor.png\"><img src=\"p_goal.png\"><img src=\"p_box.png\">"
              "<img src=\"p_box_on_goal.png\"><img src=\"p_wall.png\"><img src=\"p_player.png\">"
              "<img src=\"p_player_on_goal.png\"><br>\n"
              "<img src=\"p_wall.png\"><img src=\"p_wall.png\">"
              "<img src=\"p_floor.png\"><img src=\"p_floor.png\"><img src=\"p_floor.png\">"
              "<img src=\"p_floor.png\"><br>\n"
              "\n\n<pre>\n\n"
              " .$*#@+\n"
              "#x#    \n"
              "\n</pre><br>\n");
}

// With no results file (HTML off, or it could not be created), nothing is written anywhere.
// That HTML off leaves an open results file alone is the file search's part.
TEST_F(RenderTest, HtmlWritesNothingWithoutAResultsFile) {
    const LevelPtr level(level_from_rows({"#@#"}));
    print_level_html(nullptr, level.get());
    EXPECT_EQ(recorded.output, "");
}

// Marked cells carry their mark's class on the tile picture and in the text copy; the others
// are written as print_level_html writes them.
TEST_F(RenderTest, MarkedHtmlNamesEachMarkOnThePictureAndInTheCopy) {
    const LevelPtr level(level_from_rows({"#$ ", "x.@"}));
    CellMarks marks;
    marks.rows = 2;
    marks.cols = 3;
    marks.marks = {cellMatched, cellMismatched, cellIgnored, cellOutside, cellMatched, cellOutside};
    FILE* file = std::fopen(path_.c_str(), "w");
    ASSERT_NE(file, nullptr);
    print_marked_level_html(file, level.get(), marks);
    print_marked_level_html(nullptr, level.get(), marks);
    std::fclose(file);
    EXPECT_EQ(read_text_file(path_),
              "<br>"
              "<img class=\"mark-hit\" src=\"p_wall.png\"><img class=\"mark-miss\" "
              "src=\"p_box.png\"><img class=\"mark-ignored\" src=\"p_floor.png\"><br>\n"
              "<img class=\"mark-hit\" src=\"p_goal.png\"><img src=\"p_player.png\"><br>\n"
              "\n\n<pre>\n\n"
              "<span class=\"mark-hit\">#</span><span class=\"mark-miss\">$</span>"
              "<span class=\"mark-ignored\"> </span>\n"
              "x<span class=\"mark-hit\">.</span>@\n"
              "\n</pre><br>\n");
    // The head of a marked page shows every mark in its legend.
    const std::string head = marked_page_head();
    for (const char* mark : {"mark-hit", "mark-miss", "mark-ignored"}) {
        SCOPED_TRACE(mark);
        EXPECT_NE(head.find(std::string("<img class=\"") + mark), std::string::npos);
        EXPECT_NE(head.find(std::string("<span class=\"") + mark), std::string::npos);
    }
}

}  // namespace
