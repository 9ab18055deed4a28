// lurd_reader.h: reads the pattern text as a move string in plain, Chinese or arrow notation.
#pragma once

#include <string>

#include "pattern/line_source.h"

enum LurdResult {
    lurdPatternReady = 0,
    lurdNotFound = 1,
    // The string was found but refused (too long, too large an area, or impossible); its
    // message is in the output pane. The previous pattern stays.
    lurdRefused = 2,
};

// Finds the move string, converts, normalizes and makes it the pattern of the coming search.
int read_lurd_pattern(const LineSource& text);

// The three notation readers: each fills lurdString from the first block of its lines.
// 0 found, 1 not found.
int read_plain_lurd(const LineSource& text);
int read_chinese_lurd(const LineSource& text);
int read_arrow_lurd(const LineSource& text);

bool is_plain_lurd_line(const std::string& line);
bool is_chinese_lurd_line(const std::string& line);
bool is_arrow_lurd_line(const std::string& line);

void append_plain_lurd(const std::string& line);
void append_chinese_lurd(const std::string& line);
void append_arrow_lurd(const std::string& line);
