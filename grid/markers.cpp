// markers.cpp: finds the title and author markers in a line.
#include "grid/markers.h"

#include <cstring>

// The names here must stay in step with the spellings in marker_value, because take_level_names
// skips a line that this refuses. Other mixes of case do not count, but a name inside a longer
// word does: "Subtitle:" holds "title:".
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
            // The length test comes first so that nothing before the start of the text is read.
            if (before >= nameLength && std::memcmp(colon - nameLength, name, nameLength) == 0) {
                return true;
            }
        }
    }
    return false;
}

bool holds_marker(const char* text) { return holds_marker(text, std::strlen(text)); }

void take_level_names(LevelNames& names, const char* text) {
    if (!holds_marker(text)) {
        return;
    }
    // The first title found is kept and later ones are ignored, even when its value was empty,
    // since marker_value returns true for that as well.
    if (!names.titleFound) {
        names.titleFound = marker_value(text, titleMarker, &names.title);
    }
    if (!names.authorFound) {
        names.authorFound = marker_value(text, authorMarker, &names.author);
    }
}

// The value is all that follows the marker, without blanks at either end: "Title:  Narrow \r\n"
// gives "Narrow". With no marker, `value` is left as it was.
bool marker_value(const char* text, MarkerKind kind, std::string* value) {
    static const char* const titles[] = {"title:", "Title:", "TITLE:"};
    static const char* const authors[] = {"author:", "Author:", "AUTHOR:"};
    const char* const* names = kind == titleMarker ? titles : authors;
    // The first marker in the text, whichever spelling.
    const char* first = nullptr;
    std::size_t firstLength = 0;
    for (int i = 0; i < 3; i++) {
        const char* found = std::strstr(text, names[i]);
        // The earliest place wins, not the order of the list: "TITLE: a title: b" gives "a title:
        // b".
        if (found != nullptr && (first == nullptr || found < first)) {
            first = found;
            firstLength = std::strlen(names[i]);
        }
    }
    if (first == nullptr) {
        return false;
    }
    const char* begin = first + firstLength;
    while (*begin == ' ' || *begin == '\t') {
        begin++;
    }
    const char* end = begin + std::strlen(begin);
    // Stopping at `begin` lets a marker with nothing after it give an empty value.
    while (end > begin &&
           (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) {
        end--;
    }
    value->assign(begin, end);
    return true;
}
