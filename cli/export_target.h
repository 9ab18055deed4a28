// export_target.h: the collection file that --export writes: checked before the run, written to
// a temporary file beside it, and put in its place when the run is over.
#pragma once

#include <string>

#include "base/os.h"
#include "report/export_sink.h"

struct ExportTarget {
    std::string path;
    // The temporary file the run writes, beside `path`; its name ends in ".part", never in a
    // collection file's ending.
    std::string temporaryPath;
    ExportFile file;
    // The temporary file's identity, and the target's when it exists: the walk never reads them.
    std::vector<FileIdentity> identities;
};

// Checks `path` against the tree `folder` to be searched and opens its temporary file. False,
// with `error` set, when `path` is a folder, is one of the files the search would read (the
// tree's one file, or a collection file below the tree), or the temporary file cannot be made.
bool open_export(const std::string& path, const std::string& folder, ExportTarget& target,
                 std::string& error);
// Closes the temporary file and, when everything was written, renames it to the target; else
// removes it. False, with `error` set, when the file could not be written.
bool finish_export(ExportTarget& target, std::string& error);
