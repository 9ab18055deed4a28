// pattern_file.h: the pattern file of the command line (-f FILE).
#pragma once

#include <string>

// Reads the pattern file named by the command line ("-" is standard input) as the pattern box
// would hold it: up to its first NUL byte, without a UTF-8 mark, UTF-16 text made UTF-8. False,
// with `error` set, when it cannot be read, is not a regular file (standard input may be
// anything), or holds more than maxPatternTextBytes bytes. Messages call the file a `kind`.
bool read_pattern_file(const std::string& path, std::string& text, std::string& error,
                       const char* kind = "pattern file");
