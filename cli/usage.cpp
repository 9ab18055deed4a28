// usage.cpp: the command line's usage text, its options from the one option table.
#include "cli/usage.h"

#include <cstdio>

#include "base/options.h"

// Builds the text in three parts whose order matters: a fixed head, one row for each entry of
// optionTable, and a fixed tail. The head ends with the heading that explains N, so the table's
// rows have to follow it directly. An option added to the table gets its row without a change
// here, while the options named in the fixed parts are edited by hand. Nothing is printed: the
// caller gets the string.
std::string usage_text() {
    // The help column starts after 29 characters: two spaces, then the option padded to 27. "-p,
    // --pattern TEXT" has 18 characters, so nine spaces follow it, and continuation lines begin
    // with 29 spaces. Keep to this when adding an option, or it will not line up with the rows
    // made from the table. What is said of '-' describes read_pattern_file, which takes exactly
    // that path as standard input.
    std::string text =
        "Usage: boxhound [OPTIONS] FOLDER\n"
        "       boxhound --library FILE|FOLDER [OPTIONS] FOLDER\n"
        "       boxhound --where EXPR [OPTIONS] FOLDER\n"
        "       boxhound --stats [OPTIONS] FOLDER\n"
        "       boxhound --dupes [--similar=P] [--json] [OPTIONS] FOLDER\n"
        "Searches every collection file below FOLDER for a Sokoban pattern, in all eight\n"
        "orientations, and reports each level where it occurs. FOLDER may be one collection\n"
        "file. A file is searched when the last three characters of its name are txt, xsb or\n"
        "sok, in small letters (LEVELS.TXT is not searched); links, to folders or files, are\n"
        "not followed.\n"
        "\n"
        "The pattern (exactly one of):\n"
        "  -p, --pattern TEXT         the pattern: XSB rows (wildcards A P B G O W X) or a\n"
        "                             LURD move string\n"
        "  -f, --pattern-file FILE    read the pattern from FILE ('-' for standard input);\n"
        "                             lines of words before the first pattern row are\n"
        "                             passed over, but a line of pattern characters only,\n"
        "                             such as \"A\" or \"BOX\", is a pattern row\n"
        "  --library FILE|FOLDER      many named patterns in one pass: a file of entries\n"
        "                             \"Pattern: NAME\" followed by the rows (or Moves:\n"
        "                             STRING), or a folder of such files ending in txt or\n"
        "                             xsb; each level found is reported once with the names\n"
        "                             of its patterns, and the counts per pattern come last\n"
        "\n"
        "Options (N is a whole number; --KEY alone means 1, --no-KEY means 0):\n";
    // Rows come out in the table's order, so moving an entry there moves it in the help. A row is
    // not wrapped to the help column as the fixed text is, so a long help text runs on in one
    // line.
    for (const OptionSpec& option : optionTable) {
        // Room for 199 characters and the closing NUL. snprintf cuts a longer row and its newline
        // is lost first, so the next row would continue on the same line. With a flag that fits
        // its column and a one-digit default, everything but the help takes 42 characters, which
        // leaves 157 for the help.
        char line[200];
        // Joined before formatting so that the padding counts the whole flag. A table name of 8
        // characters makes a flag of 12 and gets 15 spaces after it. The longest name that still
        // leaves a space before the help has 22 characters.
        const std::string flag = std::string("--") + option.flag + "=N";
        // The help is an argument and not part of the format, so a per cent sign in it prints as
        // it stands. The width pads but does not cut: a longer flag pushes its help to the right.
        // The cast gives %d the int it requires.
        std::snprintf(line, sizeof line, "  %-27s%s (default %d)\n", flag.c_str(), option.help,
                      static_cast<int>(option.defaultValue));
        text += line;
    }
    // The page names here are typed out, not taken from cli/results_location.h, so renaming
    // searchPageName, statsPageName or dupesPageName means changing this text too. The same goes
    // for the cache path, which choose_results_path builds from the home folder when
    // XDG_CACHE_HOME is not an absolute path. A literal without \n at its end continues in the
    // next one: "beside the " and "program,\n" print as one line.
    text +=
        "  --results FILE             the results page (default output.html beside the "
        "program,\n"
        "                             or ~/.cache/boxhound/output.html where the program "
        "may not\n"
        "                             write)\n"
        "  --open                     open the results page when the search ends (default "
        "off)\n"
        "  --mark                     mark on the results page where the pattern lies in each\n"
        "                             matched level (default off)\n"
        "  --browse                   write the results page for any number of matches: an\n"
        "                             index of files and counts, the levels on pages in a\n"
        "                             folder beside it, drawn as they come into view\n"
        "                             (default off)\n"
        "  --best                     report each level with its placement that matches the\n"
        "                             most counted cells and the number of placements that\n"
        "                             pass, not the first that passes (default off)\n"
        "  --json                     write a JSON Lines report to standard output instead of\n"
        "                             the pane text (default off)\n"
        "  --keep-going               a level row the reader cannot take (a tab, a row or a\n"
        "                             level too large) passes over its level only, and the\n"
        "                             run goes on; what was passed over is listed at the end\n"
        "                             (default off: such a row ends the run)\n"
        "\n"
        "Which levels (with a pattern, a library, or alone):\n"
        "  --where EXPR               only the levels that pass EXPR are searched and\n"
        "                             reported; alone, every level that passes is reported.\n"
        "                             Properties: width height boxes goals boxes_on_goals\n"
        "                             walls floor reach valid level title author file;\n"
        "                             = != < <= > >= ~ (text contains, any case), and or\n"
        "                             not, ( ), numbers, \"text\". Example:\n"
        "                             --where 'boxes >= 10 and author ~ \"team\"'\n"
        "  --export FILE              write the reported levels to FILE as one collection\n"
        "                             file: rows as read, title and author lines, and a\n"
        "                             comment naming where each came from (with --dupes,\n"
        "                             the first level of each group)\n"
        "  --stats                    count the levels read (that pass --where) for the tree,\n"
        "                             each folder and each file: valid, invalid, boxes,\n"
        "                             sizes, authors, matches; alone, no level is reported\n"
        "                             and the page is stats.html, with charts\n"
        "\n"
        "Duplicate levels (no pattern):\n"
        "  --dupes                    report the groups of levels that are the same: the same\n"
        "                             text, Exact-Id or Unique-Id (see the README)\n"
        "  --similar=P                also near duplicates, alike at P per cent, 1 to 99\n"
        "  (--json writes one JSON object per group; --where, --export, --stats (which adds the\n"
        "  duplicates), --html, --results, --open and --keep-going act as for a search, the\n"
        "  default page being dupes.html; the other options do not count)\n"
        "\n"
        "  -h, --help                 show this help\n"
        "  --version                  show the version\n"
        "\n"
        "Exit status: 0 when the search ran through the tree (or was stopped), 1 when a level\n"
        "row ended it early or --keep-going passed something over, and after a fatal failure,\n"
        "2 for usage errors and rejected input.\n";
    return text;
}
