// library_files.h: the pattern library the command line names (--library): one file, or a folder
// of library files.
#pragma once

#include <string>
#include <vector>

#include "pattern/library.h"

// Reads the library at `path` into `entries`: the file, or every file of the folder whose name
// ends in "txt" or "xsb", in the order of their names. False, with `error` set ("FILE:LINE:
// REASON" for a refused entry), when a file cannot be read or is refused, or the folder holds no
// library file.
bool read_library_files(const std::string& path, std::vector<LibraryEntry>& entries,
                        std::string& error);
