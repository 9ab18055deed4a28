// level_id_test.cpp: the playable and canonical forms, the Exact-Id and the Unique-Id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dupes/canonical_form.h"
#include "dupes/level_id.h"
#include "dupes/playable_form.h"
#include "grid/level.h"
#include "grid/orientation.h"
#include "testing/test_support.h"

using Rows = std::vector<std::string>;

namespace {

// Turns levels drawn as rows of text into grids and checks the two forms made from them and the
// ids and form key that belong to them. The helpers build a grid, run one or two steps of the
// library on it, and free each grid they were given, so the tests handle plain rows and numbers. A
// raw level goes through the playable form before the canonical form. The tests first pin both
// forms and fixed id values, then compare changed copies of one level to show which changes each
// id ignores.
LevelIds ids_of(const Rows& rows) {
    Level* level = level_from_rows(rows);
    IdScratch scratch;
    LevelIds ids;
    // EXPECT and not ASSERT: a failed ASSERT leaves with a bare return, which a function returning
    // a value cannot compile. After a failure the helper still frees the level and returns.
    EXPECT_TRUE(level_ids(level, &ids, scratch));
    free_level(level);
    return ids;
}

// Takes a grid it does not own, so a caller that already holds one, such as the loop over turned
// levels, can use it without going through rows.
uint64_t form_key_of(const Level* level) {
    IdScratch scratch;
    uint64_t key = 0;
    EXPECT_TRUE(form_key(level, &key, scratch));
    return key;
}

uint64_t form_key_of(const Rows& rows) {
    Level* level = level_from_rows(rows);
    const uint64_t key = form_key_of(level);
    free_level(level);
    return key;
}

// The rows must contain a player, because playable_form returns null without one. The playable
// form is a grid of its own, so both it and the input are freed.
Rows playable_rows(const Rows& rows) {
    Level* level = level_from_rows(rows);
    Level* playable = playable_form(level);
    Rows result = level_rows(playable);
    free_level(playable);
    free_level(level);
    return result;
}

Rows canonical_rows(const Rows& rows) {
    Level* level = level_from_rows(rows);
    Level* playable = playable_form(level);
    // The canonical form is made from the playable form, not from the raw level, so outside
    // decoration and unreached rooms are gone before orientations are compared.
    Level* canonical = canonical_form(playable);
    Rows result = level_rows(canonical);
    free_level(canonical);
    free_level(playable);
    free_level(level);
    return result;
}

// Already in playable form: one ring of wall, and nothing the player cannot reach. The test below
// relies on this when it expects the rows back unchanged.
const Rows publishedExample = {"###########",  //
                               "##### *. ##",  //
                               "####  @# ##",  //
                               "#  $.$#####",  //
                               "#   #  $ .#",  //
                               "##### $  .#",  //
                               "###########"};

}  // namespace

TEST(LevelId, PublishedExampleHasItsExactId) {
    LevelId id = 0;
    Level* level = level_from_rows(publishedExample);
    ASSERT_TRUE(exact_id(level, &id));
    EXPECT_EQ(format_level_id(id), "4C58C6973860C790");
    free_level(level);
    // The playable form changes nothing here, so the expected id belongs to exactly the rows
    // written above.
    EXPECT_EQ(playable_rows(publishedExample), publishedExample);
}

TEST(LevelId, PlayableFormKeepsWhatThePlayerReachesInOneRingOfWall) {
    struct Case {
        const char* name;
        Rows input;
        Rows expected;
    };
    // Cells the fill does not reach count as wall, and the result is cut to the reached cells plus
    // one ring. In "#@#@#" the fill from the first player reaches one cell, so the second player
    // disappears and a 3 by 3 grid remains. In "#@$." the goal lies on the edge, so a column is
    // added on the right and a row on top, giving 5 by 3.
    const Case cases[] = {
        {"room unchanged", {"#####", "#@$.#", "#####"}, {"#####", "#@$.#", "#####"}},
        {"missing corner drawn", {" ###", "#@.#", "####"}, {"####", "#@.#", "####"}},
        {"thick wall thinned",
         {"#######", "#######", "###@$.#", "#######"},
         {"#####", "#@$.#", "#####"}},
        {"decoration and far room become wall",
         {"##########", "#  #@ #$.#", "#  #  #  #", "##########"},
         {"####", "#@ #", "#  #", "####"}},
        {"boxes do not stop the fill",
         {"#######", "#@$$. #", "#######"},
         {"#######", "#@$$. #", "#######"}},
        {"unreached pocket inside becomes wall",
         {"#######", "#@ $. #", "# ### #", "# #.# #", "# ### #", "#     #", "#######"},
         {"#######", "#@ $. #", "# ### #", "# ### #", "# ### #", "#     #", "#######"}},
        {"open edge gets a wall", {"#@$.", "####"}, {"#####", "#@$.#", "#####"}},
        {"only the first player starts", {"#####", "#@#@#", "#####"}, {"###", "#@#", "###"}},
        // Wider than a word: filled cell by cell.
        {"wide corridor behind decoration",
         {std::string(70, '#'), "#@" + std::string(64, ' ') + "$.#  #", std::string(70, '#')},
         {std::string(69, '#'), "#@" + std::string(64, ' ') + "$.#", std::string(69, '#')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(playable_rows(c.input), c.expected);
    }
}

TEST(LevelId, NoPlayerGivesNoIds) {
    // Walls, box and goal are all present, so the absent player is the one reason for the
    // refusals.
    Level* level = level_from_rows({"#####", "# $.#", "#####"});
    IdScratch scratch;
    LevelIds ids;
    EXPECT_FALSE(level_ids(level, &ids, scratch));
    uint64_t key = 0;
    EXPECT_FALSE(form_key(level, &key, scratch));
    EXPECT_EQ(playable_form(level), nullptr);
    free_level(level);
}

TEST(LevelId, CanonicalFormPlacesThePlayerFirstInTheSmallestOrientation) {
    struct Case {
        const char* name;
        Rows input;
        Rows expected;
    };
    // In the first case two upright orientations compete; their second rows are "#.#" and "#@#",
    // and '.' sorts before '@', so the goal comes out on top. In the second case the grid is
    // flipped top to bottom and the player goes to the first cell of his area in reading order.
    // That cell is the goal beside the box, hence '+'.
    const Case cases[] = {
        // Three columns write "###\n" before five write "#####\n": the upright grid wins.
        {"one push", {"#####", "#@$.#", "#####"}, {"###", "#.#", "#$#", "#@#", "###"}},
        {"player moved to the first cell of his area",
         {"####", "#@ #", "#$.#", "####"},
         {"####", "#$+#", "#  #", "####"}},
        {"player behind boxes keeps his side",
         {"#######", "#.  $ #", "# ##$ #", "#.  @ #", "#######"},
         {"#####", "#+ .#", "# # #", "# # #", "# $$#", "#   #", "#####"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canonical_rows(c.input), c.expected);
    }
}

// Vectors of the Unique-Id as the README defines it, checked against a separate implementation
// of the written steps.
TEST(LevelId, UniqueIdVectors) {
    struct Case {
        const char* name;
        Rows rows;
        const char* exact;
        const char* unique;
    };
    // In the symmetric case no turn changes the grid and four boxes hold the player in place, so
    // the canonical form equals the playable form and both ids are the same. Elsewhere the two ids
    // differ.
    const Case cases[] = {
        {"published example", publishedExample, "4C58C6973860C790", "181B41F0F21BCF50"},
        {"one push", {"#####", "#@$.#", "#####"}, "E84B163E0BE1C35A", "A954F9414626C637"},
        {"player on a goal", {"#####", "#+$ #", "#####"}, "B48DDD47496A5A46", "E9C22DBFB8352D46"},
        {"ragged outline",
         {" ####", " #  #", " #$ ###", "## .@ #", "#     #", "#######"},
         "F66C106B6A76715D",
         "2D3BCCCDEC8B73D7"},
        {"box on goal",
         {"  ####", "###  #", "#  $ #", "# *. #", "# @  #", "######"},
         "09F4336AF42670A4",
         "B23F797FFAF48286"},
        {"player boxed in",
         {"#######", "#.  $ #", "# ##$ #", "#.  @ #", "#######"},
         "6E1BBAC5F961D6EE",
         "B935EB38848947F8"},
        {"symmetric",
         {"#####", "#.$.#", "#$@$#", "#.$.#", "#####"},
         "5781CD2A60CE1C9B",
         "5781CD2A60CE1C9B"},
        {"decoration around",
         {"##########", "#  ####  #", "#  #@ #  #", "#  #$.#  #", "#  ####  #", "##########"},
         "637E17FE469FB284",
         "42FE61FBE973E32B"},
        {"three rooms",
         {"  #######", "  #  .  #", "###$##$ #", "#  .  @ #", "# $##.  #", "#   #####", "#####"},
         "0E776169BF6DE220",
         "A8C063258A23645B"},
        {"open hall",
         {"######", "#    #", "# $$ #", "# .. #", "#  @ #", "######"},
         "EFE5916D1A539F68",
         "85AA480A27914A69"},
        {"far room cut away",
         {"#########", "#   #   #", "# $ # @ #", "# . #   #", "#########"},
         "5527DB3920D85411",
         "D903E147C9F937F1"},
        // Wider than a word of bits.
        {"wide hall",
         {std::string(70, '#'), "#@ $" + std::string(61, ' ') + ". ##",
          "#" + std::string(30, ' ') + std::string(39, '#'), std::string(70, '#')},
         "0F7F133E003D030B",
         "306ACE9038C153FD"},
        {"goal under player and box on goal",
         {" #####", "##   #", "#+*$ #", "#  . #", "######"},
         "7AB53AF1663CC34A",
         "FA80A8C8A104A714"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelIds ids = ids_of(c.rows);
        EXPECT_EQ(format_level_id(ids.exact), c.exact);
        EXPECT_EQ(format_level_id(ids.unique), c.unique);
    }
}

// Each copy keeps the ids of its tier; the form key follows the Unique-Id, so that a level
// whose key no other level has can be known to stand alone without its digests.
TEST(LevelId, CopiesKeepTheirIdsAtTheirTier) {
    const Rows original = {"  #######", "  #  .  #", "###$##$ #", "#  .  @ #",
                           "# $##.  #", "#   #####", "#####"};
    const LevelIds base = ids_of(original);
    const uint64_t baseKey = form_key_of(original);
    struct Case {
        const char* name;
        Rows rows;
        bool sameText;
        bool sameExact;
        bool sameUnique;
    };
    // The cases go from the mildest change to the strongest, and each loses at least one more
    // tier: trailing blanks keep all three ids, outer walls lose the text id, a moved player also
    // loses the exact id, and a moved box loses the unique id too.
    const Case cases[] = {
        {"trailing spaces",
         {"  #######  ", "  #  .  #", "###$##$ # ", "#  .  @ #", "# $##.  #", "#   #####",
          "#####    "},
         true,
         true,
         true},
        {"walls added outside",
         {"###########", "#  #######", "#  #  .  #", "####$##$ #", "##  .  @ #", "## $##.  #",
          "##   #####", "######"},
         false,
         true,
         true},
        {"player moved in his area",
         {"  #######", "  #  .  #", "###$##$ #", "#  .    #", "# $##.@ #", "#   #####", "#####"},
         false,
         false,
         true},
        {"box moved",
         {"  #######", "  #  .  #", "###$## $#", "#  .  @ #", "# $##.  #", "#   #####", "#####"},
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelIds ids = ids_of(c.rows);
        // Comparing the equality with a flag checks both directions: an id that should change but
        // stays fails just as one that should stay but changes.
        EXPECT_EQ(ids.text == base.text, c.sameText);
        EXPECT_EQ(ids.exact == base.exact, c.sameExact);
        EXPECT_EQ(ids.unique == base.unique, c.sameUnique);
        EXPECT_EQ(form_key_of(c.rows) == baseKey, c.sameUnique);
    }

    // A box between the two starts keeps the areas apart.
    EXPECT_NE(ids_of({"######", "#@$ .#", "######"}).unique,
              ids_of({"######", "# $@.#", "######"}).unique);

    Level* level = level_from_rows(original);
    // Starts at 1 because orientation 0 is the level unturned, whose exact id would equal the
    // base. The level has no symmetry, so each of the other seven must change the exact id.
    for (int orientation = 1; orientation < orientationCount; orientation++) {
        SCOPED_TRACE(orientation);
        Level* turned = oriented_level(level, orientation);
        IdScratch scratch;
        LevelIds ids;
        ASSERT_TRUE(level_ids(turned, &ids, scratch));
        EXPECT_NE(ids.exact, base.exact);
        EXPECT_EQ(ids.unique, base.unique);
        EXPECT_EQ(form_key_of(turned), baseKey);
        free_level(turned);
    }
    free_level(level);
}
