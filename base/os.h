// os.h: what the core needs from the operating system: folders, files, large blocks of memory
// and threads. Implemented once for POSIX in os/posix/ and once for Windows in os/win32/; the
// front ends, the tests and the tools all run on them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Folders.

struct FolderEntry {
    std::string name;
    bool isFolder;
};

// Lists the entries of `folder` in the file system's order. Only folders and plain files are
// listed: anything else (links, devices, pipes) is left out. False when it cannot be listed.
bool list_folder(const std::string& folder, std::vector<FolderEntry>& entries);
// True when `path` names an existing folder.
bool is_folder(const std::string& path);
// Makes the folder at `path` unless one is there. True when a folder, and not a link to one,
// stands there afterwards (a program's own folder is never entered through a link someone left).
bool create_folder(const std::string& path);
// The folder of the running executable, ending with the path separator.
std::string executable_folder();
// The character that joins folder and entry names.
char path_separator();
// The longest path, in characters, that the system accepts.
std::size_t max_path_length();

// Files.

// A file's identity on its system: two names with the same identity name the same file.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
};

// A plain file opened for reading bytes from its start.
struct PlainFile {
    // The system's own: a descriptor or a handle.
    std::intptr_t handle = -1;
    // The file's length when it was opened, and the bytes its reader has taken so far.
    std::uint64_t size = 0;
    std::uint64_t offset = 0;
    // The file's identity where the open's own checks give it for free (POSIX's fstat); read
    // it through plain_file_identity.
    FileIdentity identity;
};

// Opens the plain file at `path` for reading, without waiting on it (a named pipe with no
// writer would block an ordinary open). False when it cannot be opened or what was opened is
// no plain file (a folder, a pipe, a device). The caller closes it with close_plain_file.
bool open_plain_file(const std::string& path, PlainFile& file);
// One read of the system into `buffer`, of at most `size` bytes (an interrupted one is made
// again): the bytes read, 0 at the end of the file, -1 on an error.
std::ptrdiff_t read_plain_file(PlainFile& file, void* buffer, std::size_t size);
void close_plain_file(PlainFile& file);
// Creates or empties the file at `path` and opens it for writing text, without waiting on it
// (a named pipe with no reader is refused). Null when it cannot be opened. `plainFile`, when
// not null, tells whether it is a plain file rather than a device or a pipe. With `noFollow`, a
// link at `path` is not followed: the file is not opened (for files the program names itself, in a
// folder others might have planted a link in).
std::FILE* create_text_file(const std::string& path, bool* plainFile, bool noFollow = false);
// Creates the file at `path`, which must not exist yet (not even as a link, dangling or not),
// and opens it for writing bytes. Null when it cannot be created.
std::FILE* create_new_file(const std::string& path);
// Moves the stream `file` to byte `offset` from its start, past 2 GB too (a `long` is 32 bits on
// Windows). False when it cannot.
bool seek_file(std::FILE* file, std::int64_t offset);
// The identity of the file at `path` (links followed); false when there is none.
bool file_identity(const std::string& path, FileIdentity& identity);
// The identity of an opened plain file, asked of the file itself rather than of its path.
bool plain_file_identity(const PlainFile& file, FileIdentity& identity);

// Memory.

// A block of `size` zeroed bytes for a store of many small records, in pages that the system
// may back with its large pages where it offers them, so that filling the block costs a few
// page faults rather than one every few kilobytes. Null when memory ran out. Released with
// release_large_block and the same size.
void* allocate_large_block(std::size_t size);
void release_large_block(void* block, std::size_t size);

// Threads: every thread of the program is started here.

// A thread that someone waits for.
struct Thread {
    std::intptr_t handle = 0;
};

// Starts `body(argument)` on a new thread. With `thread` given the caller waits for it with
// join_thread; with null nobody does. False when no thread could be started.
bool start_thread(void (*body)(void* argument), void* argument, Thread* thread);
// Waits until the thread has ended.
void join_thread(Thread& thread);
// The number of processors the program may run on, at least 1.
unsigned processor_count();
