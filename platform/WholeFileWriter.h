// Writing a file whole or not at all. Both writers create their file anew and exclusively, so they never
// open what already has the name: a link is not followed, a named pipe is not waited on and nobody's
// file is written over. A write that fails part-way removes what it began.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// Writes the bytes as a new file at path. False, leaving whatever has the name alone, when the name is
// taken; false, leaving nothing behind, when the file cannot be written whole.
bool WriteNewFile(const char* path, const void* bytes, size_t size);

// Puts a file of the bytes at path in one step: it is written whole and flushed to disk under a temporary
// name of its own beside path, then renamed over path. On failure whatever was at path stays as it was.
// Two processes replacing one file never share a temporary file, so the file is always one whole version,
// and only the file this save wrote is ever renamed over path.
// A save holds a lock on its temporary file from making it to renaming it, and a lock ends with its
// process. So first it removes the temporary files of path that earlier saves, killed half-way, left
// behind: regular files of ReplacementName's naming whose lock it can take. Process numbers are not
// trusted for this: a game in a sandbox of its own numbering may share the folder.
bool ReplaceFile(const char* path, const void* bytes, size_t size);

// Writes all the bytes to a descriptor, riding out short and interrupted writes; false when a write fails.
bool WriteAll(int fd, const void* bytes, size_t size);

// The temporary names ReplaceFile tries in turn for path, attempt 0 to kReplaceAttempts - 1; one that is
// taken (by a save of another process, or a file left by one that was killed) is passed over.
constexpr int kReplaceAttempts = 16;
std::string ReplacementName(const char* path, int attempt);

// The moments of a save at which a test may stop it or meddle with its temporary file: just made and not
// yet locked, and written whole and flushed, just before it is renamed over the target.
enum class ReplaceStep { Created, Written };
// Calls hook with the temporary name at each of those moments of every ReplaceFile in this process; an
// empty function, the default, calls nothing.
void SetReplaceFileHook(std::function<void(const std::string& temporary, ReplaceStep step)> hook);

}  // namespace platform
