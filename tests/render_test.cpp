// Tests of the level renderings for the output pane and the results file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "search/options.h"
#include "search/render.h"
#include "test_support.h"

namespace {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_core_state();
        path_ = make_temp_folder() + "/output.html";
    }
    void TearDown() override {
        if (searchOptions.resultsFile != nullptr) {
            std::fclose(searchOptions.resultsFile);
        }
        reset_core_state();
    }

    // What print_level_html writes for `rows` with a results file open.
    std::string html_of(const std::vector<std::string>& rows) {
        searchOptions.resultsFile = std::fopen(path_.c_str(), "w");
        EXPECT_NE(searchOptions.resultsFile, nullptr);
        Level* level = level_from_rows(rows);
        print_level_html(level);
        free_level(level);
        std::fclose(searchOptions.resultsFile);
        searchOptions.resultsFile = nullptr;
        return read_text_file(path_);
    }

    std::string path_;
};

TEST_F(RenderTest, TextRowsKeepEveryCellAndGoBetweenLineEnds) {
    Level* level = level_from_rows({"#####", "#@$ #", "  ## "});
    print_level_text(level);
    EXPECT_EQ(recorded.output, "\r\n\r\n#####\r\n#@$ #\r\n  ## \r\n\r\n");
    EXPECT_EQ(level_rows(level), (std::vector<std::string>{"#####", "#@$ #", "  ## "}));
    free_level(level);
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

TEST_F(RenderTest, HtmlWritesNothingWithHtmlOffOrNoResultsFile) {
    searchOptions.HTML = 0;
    EXPECT_EQ(html_of({"#@#"}), "");

    // With HTML on but no results file (it could not be created), nothing is written anywhere.
    searchOptions.HTML = 1;
    Level* level = level_from_rows({"#@#"});
    print_level_html(level);
    free_level(level);
    EXPECT_EQ(recorded.output, "");
}

}  // namespace
