// results_location.h: where the command line finds its tile pictures and, when --results names
// no file, where it writes the results page.
#pragma once

#include <string>

// The folder that holds the tile pictures, ending with '/': `programFolder` when `probeTile`
// lies there (a build tree), else the installed data folder beside it (PREFIX/share/boxhound/
// for PREFIX/bin/boxhound) when the tile lies there, else `programFolder`.
std::string tile_folder(const std::string& programFolder, const char* probeTile);

// The search's default results page, and the duplicate finder's.
constexpr const char* searchPageName = "output.html";
constexpr const char* dupesPageName = "dupes.html";
// The page of --like.
constexpr const char* likePageName = "like.html";
// The page of a run that only counts (--stats with no pattern and no filter).
constexpr const char* statsPageName = "stats.html";

// The default results page named `pageName`: in `programFolder` when `besideProgram`, else in
// "boxhound/" in the user's cache folder: `cacheHome` when it is an absolute path
// (XDG_CACHE_HOME), else `home` followed by "/.cache".
std::string choose_results_path(const std::string& programFolder, bool besideProgram,
                                const char* cacheHome, const std::string& home,
                                const char* pageName = searchPageName);

// Sets `path` to the default results page `pageName` of this run. It lies beside the program
// when the program keeps its tiles beside itself (not an installed program) and may write there;
// otherwise it lies in the user's cache folder, which is made (mode 0700) when missing, and which
// must be the user's alone: false, with `problem` saying why, when it is not
// (folder_trust_problem).
bool default_results_path(const char* probeTile, const char* pageName, std::string& path,
                          std::string& problem);

// Why `folder` may not hold files the program writes on its own for the user `userId`: it is a
// link, no folder, another user's, or one that others may write in. Empty when it may.
std::string folder_trust_problem(const std::string& folder, unsigned userId);
