// Opening a file for reading only when it is a regular file. A pipe, a device or a folder in a file's place
// reads as a missing file, and opening never waits: a pipe without a writer would otherwise block open()
// for ever. Every reader of outside data opens its file through here.
#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

// A descriptor open for reading (close-on-exec), or -1 when the path is missing, unreadable or not a
// regular file.
int OpenRegularFile(const char* path);

// The same as a stdio stream opened "rb", or nullptr.
std::FILE* OpenRegularFileStream(const char* path);

// Reads up to `size` bytes, riding out short and interrupted reads; stops at the end of the file or on an
// error. The bytes read.
size_t ReadUpTo(int fd, void* buffer, size_t size);

}  // namespace platform
