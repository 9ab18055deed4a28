// markers.h: the title and author lines of a collection, which a search shows after a match.
#pragma once

#include <cstddef>

// True when the `length` bytes at `text` hold a title or author marker ("title:", "Author:",
// ...): one of the names, in one of its spellings, right before a colon.
bool holds_marker(const char* text, std::size_t length);
// The same for a NUL-ended text.
bool holds_marker(const char* text);
