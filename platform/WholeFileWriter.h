// Writing a file whole or not at all. Both writers create their file anew and exclusively, so they never
// open what already has the name: a link is not followed, a named pipe is not waited on and nobody's
// file is written over. A write that fails part-way removes what it began.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Writes the bytes as a new file at path. False, leaving whatever has the name alone, when the name is
// taken; false, leaving nothing behind, when the file cannot be written whole.
bool WriteNewFile(const char* path, const void* bytes, size_t size);

// Puts a file of the bytes at path in one step: it is written whole and flushed to disk under a temporary
// name of its own beside path, then renamed over path. On failure whatever was at path stays as it was.
// Two saves of one file never share a temporary file, whatever their process numbers, so the file is
// always one whole version, and only the file this save wrote is ever renamed over path.
// A save holds a lock on its temporary file from making it to renaming it, and a lock ends with its
// process. So first it removes the temporary files of path that earlier saves, killed half-way, left
// behind: regular files of ReplacementName's naming (or that of older builds) whose lock it can take.
// Process numbers are not trusted for this: a game in a sandbox of its own numbering may share the folder.
// Where the file system refuses locks, no leftover can be judged and all are kept.
bool ReplaceFile(const char* path, const void* bytes, size_t size);

// Writes all the bytes to a descriptor, riding out short and interrupted writes; false when a write fails.
bool WriteAll(int fd, const void* bytes, size_t size);

// The temporary name of path with the given random part: path.<process>.<random>.tmp, the random part in
// 16 lower-case hexadecimal digits. ReplaceFile draws a new random part for each name it tries, at most
// kReplaceAttempts of them; one that is taken is passed over.
constexpr int kReplaceAttempts = 16;
std::string ReplacementName(const char* path, uint64_t random);

// The moments of a save at which a test may stop it or meddle with a file: for each temporary file of
// path that the clean-up looks at, once it has seen a regular file under the name and before it opens it
// (LeftoverSeen), and once it has taken its lock and before it removes it (LeftoverLocked); for the save's
// own temporary file, just made and not yet locked (Created), just locked (Locked), written whole and
// flushed (Written), and found still under its name, just before it is renamed over the target (Checked).
enum class ReplaceStep { LeftoverSeen, LeftoverLocked, Created, Locked, Written, Checked };
// Calls hook with the file's name at each of those moments of every ReplaceFile in this process; an empty
// function, the default, calls nothing.
void SetReplaceFileHook(std::function<void(const std::string& file, ReplaceStep step)> hook);
// Where the random parts of the temporary names come from: the system's random source by default (an
// empty function), or a test's own, to know the names beforehand.
void SetReplacementRandomSource(std::function<uint64_t()> source);
// The system calls that source is drawn with: the system's random call, asked a few times at the most,
// and where it gives nothing, a stand-in that reads the monotonic clock. The system's own by default
// (nullptr), or a test's, to see the save where the random call answers nothing or the clock stands still.
using RandomCall = ssize_t (*)(void* buffer, size_t length, unsigned int flags);
using ClockCall = int (*)(clockid_t clock, timespec* now);
void SetNameRandomCalls(RandomCall random, ClockCall clock);
// The lock the saves take on temporary files, as flock takes it (the default, nullptr), or a test's
// stand-in for file systems whose locks are refused or exclude no one.
using LockFunction = int (*)(int fd, int operation);
void SetTemporaryLockFunction(LockFunction lock);
// How the clean-up first looks at a leftover's name, without following a link, as fstatat does (the
// default, nullptr) or as a test's stand-in does: one that gives the name to a pipe as it looks, a pipe
// that takes the number of the file it looked at, whatever the file system does with freed numbers.
using LookFunction = int (*)(int folderFd, const char* name, struct stat* info);
void SetLeftoverLookFunction(LookFunction look);

}  // namespace platform
