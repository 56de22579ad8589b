#include "platform/WholeFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace platform {
namespace {

// O_EXCL fails on any name that exists, a dangling link included, without opening it.
int CreateExclusively(const char* path) {
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
}

// The folder that holds path, flushed so that a rename inside it lasts.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
