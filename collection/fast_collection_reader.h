// fast_collection_reader.h: cuts a collection file into levels as read_next_level does, with
// the same levels, lines, numbers and errors, scanning the file buffer a line at a time.
#pragma once

#include <functional>

#include "collection/collection_reader.h"

// Reads on to the next level of a reader from open_collection, as read_next_level does: the
// same result, level, validity code, line numbers, level number, end line, error line and
// text, and the same lines passed to `betweenLine`. A reader is read with one of the two
// functions only.
ReadResult read_next_level_fast(CollectionReader* reader, LevelRead* result,
                                const std::function<void(const char*)>& betweenLine);
