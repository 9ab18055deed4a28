// markers.h: the title and author lines of a collection, which a search shows after a match.
#pragma once

#include <cstddef>
#include <string>

// True when the `length` bytes at `text` hold a title or author marker ("title:", "Author:",
// ...): one of the names, in one of its spellings, right before a colon.
bool holds_marker(const char* text, std::size_t length);
// The same for a NUL-ended text.
bool holds_marker(const char* text);

// Which marker a value is asked of.
enum MarkerKind { titleMarker, authorMarker };

// The value of the first `kind` marker in the NUL-ended `text`: what follows its colon, without
// the spaces and tabs around it or the line end. False, leaving `value` alone, when the text holds
// no such marker.
bool marker_value(const char* text, MarkerKind kind, std::string* value);

// The title and author of a level: the values of the first title marker and the first author
// marker in the lines after it; empty when there is none.
struct LevelNames {
    std::string title;
    std::string author;
    bool titleFound = false;
    bool authorFound = false;
};
// Takes from a line after the level the title and the author that `names` has not found yet.
void take_level_names(LevelNames& names, const char* text);
