#include "platform/WholeFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace platform {
namespace {

// O_EXCL fails on any name that exists, a dangling link included, without opening it.
int CreateExclusively(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
}

// The folder that holds path.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The folder that holds path, flushed so that a rename inside it lasts.
void SyncFolderOf(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A temporary file older than this is no save's still under way, whoever's number it bears: a save writes
// its few bytes in far less time, and a number of a process long gone may have been given out again.
constexpr time_t kStaleSeconds = 5 * 60;

// The value that `text` spells in plain decimal digits, as ReplacementName writes its numbers (no sign,
// space or leading zero), when it is at most max; otherwise -1.
int64_t PlainNumber(const char* text, size_t length, int64_t max) {
  if (length == 0 || length > 10 || (text[0] == '0' && length > 1)) return -1;
  int64_t value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value <= max ? value : -1;
}

// The process number in `name` when it is one of ReplacementName's names for a file called `base`
// (base.<process>.<attempt>.tmp); otherwise -1.
int64_t ReplacementProcess(const char* name, const std::string& base) {
  constexpr char kTail[] = ".tmp";
  constexpr size_t kTailLength = sizeof kTail - 1;
  const size_t length = std::strlen(name);
  if (length <= base.size() + 1 + kTailLength || std::memcmp(name, base.data(), base.size()) != 0 ||
      name[base.size()] != '.' || std::strcmp(name + length - kTailLength, kTail) != 0) {
    return -1;
  }
  const char* process = name + base.size() + 1;
  const char* end = name + length - kTailLength;
  const char* dot = static_cast<const char*>(std::memchr(process, '.', static_cast<size_t>(end - process)));
  if (dot == nullptr) return -1;
  const int64_t pid = PlainNumber(process, static_cast<size_t>(dot - process), INT32_MAX);
  const int64_t attempt = PlainNumber(dot + 1, static_cast<size_t>(end - dot - 1), kReplaceAttempts - 1);
  return pid > 0 && attempt >= 0 ? pid : -1;
}

// Removes, beside path, the temporary files of path's own naming that saves killed between making them and
// renaming them left behind for good: those of a process that has ended, and those older than a few
// minutes. One of a living process may be a save under way, and is kept while fresh. Only regular files
// are removed; a folder, a link or a pipe with such a name is not ours.
void RemoveDeadReplacements(const std::string& path) {
  const std::string base = path.substr(path.rfind('/') + 1);  // npos + 1 is 0: all of it
  if (base.empty()) return;
  const int folderFd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return;
  DIR* listing = ::fdopendir(folderFd);
  if (listing == nullptr) {
    ::close(folderFd);
    return;
  }
  const time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(listing)) {
    const int64_t pid = ReplacementProcess(entry->d_name, base);
    if (pid <= 0) continue;
    struct stat info;
    if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    const bool ended = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    const bool old = now - info.st_mtime > kStaleSeconds;
    if (ended || old) ::unlinkat(folderFd, entry->d_name, 0);
  }
  ::closedir(listing);  // closes folderFd too
}

}  // namespace

bool WriteAll(int fd, const void* bytes, size_t size) {
  const uint8_t* at = static_cast<const uint8_t*>(bytes);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, at + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteNewFile(const char* path, const void* bytes, size_t size) {
  if (path == nullptr || (bytes == nullptr && size > 0)) return false;
  const int fd = CreateExclusively(path);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes, size);
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(path);  // the name was free before, so what is there now is ours
  return ok;
}

std::string ReplacementName(const char* path, int attempt) {
  char tail[48];
  std::snprintf(tail, sizeof tail, ".%ld.%d.tmp", static_cast<long>(::getpid()), attempt);
  return std::string(path) + tail;
}

bool ReplaceFile(const char* path, const void* bytes, size_t size) {
  if (path == nullptr || (bytes == nullptr && size > 0)) return false;
  RemoveDeadReplacements(path);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < kReplaceAttempts && fd < 0; ++attempt) {
    temporary = ReplacementName(path, attempt);
    fd = CreateExclusively(temporary.c_str());
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes, size);
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(temporary.c_str(), path) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolderOf(path);
  return true;
}

}  // namespace platform
