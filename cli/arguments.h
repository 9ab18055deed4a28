// arguments.h: the command line of boxhound.
#pragma once

#include <cstdint>
#include <string>

#include "base/options.h"
#include "search/run_request.h"

// The engine of a command-line search: the files read ahead on a second thread.
inline SearchEngine command_line_engine() {
    SearchEngine engine;
    engine.readAhead = true;
    return engine;
}

// What the command line asks for.
struct CommandLine {
    std::string folder;
    bool folderGiven = false;
    // The pattern as the pattern box would hold it.
    std::string patternText;
    bool patternGiven = false;
    // From -f/--pattern-file: the file to read the pattern from ("-" for standard input).
    std::string patternFile;
    bool patternFromFile = false;
    std::string resultsPath;
    bool openResults = false;
    // Hidden benchmark option: a summary line on standard error after the run.
    bool summary = false;
    // --mark: mark where the pattern lies in each level of the results page.
    bool markMatches = false;
    // --browse: the results page is an index, with the levels on pages in a folder beside it.
    bool browse = false;
    // --best: each level with the placement that matches the most counted cells.
    bool best = false;
    // --json: standard output carries the JSON Lines report instead of the pane text (with
    // --dupes, one object per group).
    bool json = false;
    bool help = false;
    bool version = false;
    // --dupes: find duplicate levels instead of searching; --similar=P also seeks near
    // duplicates alike at P per cent (0: not sought).
    bool dupes = false;
    int32_t similar = 0;
    // --keep-going: a row error passes over only the level it is in, and the run goes on.
    bool keepGoing = false;
    // --library FILE|FOLDER: search a library of named patterns instead of one pattern.
    std::string libraryPath;
    bool libraryGiven = false;
    // --where EXPR: only the levels that pass the filter are searched and reported; alone, with no
    // pattern, every level that passes is reported.
    std::string where;
    bool whereGiven = false;
    // --stats: count the levels by file, by folder and for the tree.
    bool stats = false;
    // --export FILE: the reported levels are written to FILE as one collection file.
    std::string exportPath;
    bool exportGiven = false;
    // --solutions FILE|FOLDER: the levels that each move string of FILE (or of the files of
    // FOLDER) solves, instead of a search.
    std::string solutionsPath;
    bool solutionsGiven = false;
    // --like FILE: the levels of FOLDER nearest to each level of FILE, instead of a search;
    // --top N: how many of them (20 unless given).
    std::string likePath;
    bool likeGiven = false;
    int32_t top = 20;
    bool topGiven = false;
    // The user's options, from their defaults.
    SearchOptions options = default_search_options();
    // How the search does its work: the command line reads the files ahead on a second thread
    // unless told otherwise (the hidden benchmark options change the rest).
    SearchEngine engine = command_line_engine();
};

// Parses argv into `commandLine`, which starts as a CommandLine{}. Returns false with `error`
// set when the words do not fit.
bool parse_command_line(int argc, char** argv, CommandLine& commandLine, std::string& error);
