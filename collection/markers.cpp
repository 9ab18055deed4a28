// markers.cpp: finds the title and author markers in a line.
#include "collection/markers.h"

#include <cstring>

bool holds_marker(const char* text, std::size_t length) {
    // Every marker ends in its colon: each colon of the text is looked back from.
    static const char* const names[] = {"title", "Title", "TITLE", "author", "Author", "AUTHOR"};
    // An empty line may come with no bytes at all.
    if (length == 0) {
        return false;
    }
    const char* const end = text + length;
    for (const char* colon = static_cast<const char*>(std::memchr(text, ':', length));
         colon != nullptr;
         colon = static_cast<const char*>(std::memchr(colon + 1, ':', end - colon - 1))) {
        const std::size_t before = static_cast<std::size_t>(colon - text);
        for (const char* name : names) {
            const std::size_t nameLength = std::strlen(name);
            if (before >= nameLength && std::memcmp(colon - nameLength, name, nameLength) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool holds_marker(const char* text) { return holds_marker(text, std::strlen(text)); }
