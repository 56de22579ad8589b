#include "platform/WholeFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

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

constexpr size_t kRandomDigits = 16;  // the random part's 64 bits in lower-case hexadecimal

// True when `text` is kRandomDigits lower-case hexadecimal digits, as ReplacementName writes them.
bool IsRandomPart(const char* text, size_t length) {
  if (length != kRandomDigits) return false;
  for (size_t i = 0; i < length; ++i) {
    if (!((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'f'))) return false;
  }
  return true;
}

// True when `name` is one of ReplacementName's names for a file called `base`, base.<process>.<random>.tmp,
// or one that older builds of the game made, base.<process>.<attempt>.tmp with an attempt of 0 to 15.
bool IsReplacementName(const char* name, const std::string& base) {
  constexpr char kTail[] = ".tmp";
  constexpr size_t kTailLength = sizeof kTail - 1;
  constexpr int kOlderAttempts = 16;
  const size_t length = std::strlen(name);
  if (length <= base.size() + 1 + kTailLength || std::memcmp(name, base.data(), base.size()) != 0 ||
      name[base.size()] != '.' || std::strcmp(name + length - kTailLength, kTail) != 0) {
    return false;
  }
  const char* process = name + base.size() + 1;
  const char* end = name + length - kTailLength;
  const char* dot = static_cast<const char*>(std::memchr(process, '.', static_cast<size_t>(end - process)));
  if (dot == nullptr) return false;
  const size_t partLength = static_cast<size_t>(end - dot - 1);
  const int64_t pid = PlainNumber(process, static_cast<size_t>(dot - process), INT32_MAX);
  const bool part = IsRandomPart(dot + 1, partLength) || PlainNumber(dot + 1, partLength, kOlderAttempts - 1) >= 0;
  return pid > 0 && part;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when the name, looked at without following a link, is the file open at fd.
bool NameHoldsFile(int folderFd, const char* name, int fd) {
  struct stat atName;
  struct stat open;
  return ::fstatat(folderFd, name, &atName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
         SameFile(atName, open);
}

std::atomic<LockFunction> lockFunction{nullptr};
std::atomic<LookFunction> lookFunction{nullptr};

// Takes or lets go of a lock as flock does, or as the lock function a test put in its place does.
int Lock(int fd, int operation) {
  const LockFunction replaced = lockFunction.load(std::memory_order_relaxed);
  return replaced != nullptr ? replaced(fd, operation) : ::flock(fd, operation);
}

std::function<void(const std::string&, ReplaceStep)>& Hook() {
  static std::function<void(const std::string&, ReplaceStep)> hook;
  return hook;
}

void CallHook(const std::string& temporary, ReplaceStep step) {
  const auto hook = Hook();  // a copy, so that the hook may take itself away
  if (hook) hook(temporary, step);
}

void CallHook(const std::string& folder, const char* name, ReplaceStep step) {
  if (Hook()) CallHook(folder + "/" + name, step);
}

// Removes the temporary file `name` in the folder when no save holds its lock: the save that made it was
// killed before renaming it. One whose lock is held is a save under way, in this sandbox or another; one
// that cannot be opened or locked here (another user's, or on a file system without locks) cannot be
// judged and is kept. Only regular files are opened at all: a folder, a link or a pipe is not ours.
void RemoveIfUnlocked(int folderFd, const std::string& folder, const char* name) {
  struct stat info;
  const LookFunction replaced = lookFunction.load(std::memory_order_relaxed);
  const int looked =
      replaced != nullptr ? replaced(folderFd, name, &info) : ::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW);
  if (looked != 0 || !S_ISREG(info.st_mode)) return;
  CallHook(folder, name, ReplaceStep::LeftoverSeen);
  const int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  // What was opened must be the regular file looked at: the name may have been given to a pipe since,
  // which may even have taken the freed file's number.
  struct stat opened;
  const bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && SameFile(info, opened);
  // Locked, the file can no longer become a live save's; but the name may since have been given to a new
  // file (the one locked was removed by something that ignores the locks), which may be a save about to
  // lock it.
  if (same && Lock(fd, LOCK_EX | LOCK_NB) == 0) {
    CallHook(folder, name, ReplaceStep::LeftoverLocked);
    if (NameHoldsFile(folderFd, name, fd)) ::unlinkat(folderFd, name, 0);
  }
  ::close(fd);  // and with it the lock
}

// Removes, beside path, the temporary files of path's own naming that saves killed between making them and
// renaming them left behind for good.
void RemoveDeadReplacements(const std::string& path) {
  const std::string base = path.substr(path.rfind('/') + 1);  // npos + 1 is 0: all of it
  if (base.empty()) return;
  const std::string folder = FolderOf(path);
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return;
  DIR* listing = ::fdopendir(folderFd);
  if (listing == nullptr) {
    ::close(folderFd);
    return;
  }
  while (const dirent* entry = ::readdir(listing)) {
    if (IsReplacementName(entry->d_name, base)) RemoveIfUnlocked(folderFd, folder, entry->d_name);
  }
  ::closedir(listing);  // closes folderFd too
}

std::function<uint64_t()>& RandomSource() {
  static std::function<uint64_t()> source;
  return source;
}

std::atomic<RandomCall> randomCall{nullptr};
std::atomic<ClockCall> clockCall{nullptr};

ssize_t CallRandom(void* buffer, size_t length) {
  const RandomCall replaced = randomCall.load(std::memory_order_relaxed);
  return replaced != nullptr ? replaced(buffer, length, 0) : ::getrandom(buffer, length, 0);
}

int CallClock(clockid_t clock, timespec* now) {
  const ClockCall replaced = clockCall.load(std::memory_order_relaxed);
  return replaced != nullptr ? replaced(clock, now) : ::clock_gettime(clock, now);
}

// One step of a 64-bit hash: folds `value` into `hash` so that every bit of each moves the whole.
uint64_t Fold(uint64_t hash, uint64_t value) {
  hash ^= value + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDULL;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ULL;
  hash ^= hash >> 33;
  return hash;
}

// A stand-in for the system's random source where a sandbox refuses it. Two games may share the process
// number (each is process 1 of a sandbox of its own) and a wall clock that stands still (a sandbox that
// fakes the time), and each process counts its names from 0; so the stand-in mixes what still tells them
// apart: the pid namespace the process lives in (no two living namespaces of one machine share it) and the
// monotonic clock (which the wall clock's faking leaves running, and which no two machines share), with
// the count for two names drawn within one tick of the clock.
uint64_t StandInRandom() {
  static std::atomic<uint64_t> count{0};
  timespec now{};
  CallClock(CLOCK_MONOTONIC, &now);
  struct stat pidNamespace{};
  ::stat("/proc/self/ns/pid", &pidNamespace);  // where /proc is not there, all of it stays 0
  uint64_t hash = Fold(0, static_cast<uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<uint64_t>(now.tv_nsec));
  hash = Fold(hash, static_cast<uint64_t>(pidNamespace.st_dev) << 32 ^ static_cast<uint64_t>(pidNamespace.st_ino));
  return Fold(hash, count.fetch_add(1, std::memory_order_relaxed));
}

// 64 bits from the system's random source, asked a few times at the most: a sandbox's filter may answer
// the call with no bytes and no error, or have it interrupted every time, and the save runs on the game's
// thread, which must not wait for ever. Then the stand-in gives them.
uint64_t SystemRandom() {
  constexpr int kTries = 4;
  for (int tried = 0; tried < kTries; ++tried) {
    uint64_t value = 0;
    const ssize_t n = CallRandom(&value, sizeof value);
    if (n == static_cast<ssize_t>(sizeof value)) return value;
    if (n < 0 && errno != EINTR) break;  // refused: asking again gets no other answer
  }
  return StandInRandom();
}

uint64_t NameRandom() {
  const std::function<uint64_t()>& source = RandomSource();
  return source ? source() : SystemRandom();
}

// Makes a temporary file of path under a name of its own and locks it at once, so that no other save's
// clean-up takes it for a killed save's. The name holds a random part, so that no other save makes it,
// whatever its process number or machine; one that is taken all the same is passed over. On a file system
// without locks the file goes unlocked: the save still works, and there no clean-up removes anything. The
// descriptor, with *attempt counting the names tried; -1 when no name is free or the folder refuses the
// file.
int CreateLockedTemporary(const char* path, int* attempt, std::string* temporary) {
  for (; *attempt < kReplaceAttempts; ++*attempt) {
    *temporary = ReplacementName(path, NameRandom());
    const int fd = CreateExclusively(temporary->c_str());
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    CallHook(*temporary, ReplaceStep::Created);
    if (Lock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      // Only a clean-up that took the name for a leftover holds it: that clean-up removes it.
      ::close(fd);
      continue;
    }
    CallHook(*temporary, ReplaceStep::Locked);
    return fd;
  }
  return -1;
}

}  // namespace

void SetReplaceFileHook(std::function<void(const std::string& temporary, ReplaceStep step)> hook) {
  Hook() = std::move(hook);
}

void SetReplacementRandomSource(std::function<uint64_t()> source) { RandomSource() = std::move(source); }

void SetTemporaryLockFunction(LockFunction lock) { lockFunction.store(lock, std::memory_order_relaxed); }

void SetLeftoverLookFunction(LookFunction look) { lookFunction.store(look, std::memory_order_relaxed); }

void SetNameRandomCalls(RandomCall random, ClockCall clock) {
  randomCall.store(random, std::memory_order_relaxed);
  clockCall.store(clock, std::memory_order_relaxed);
}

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

std::string ReplacementName(const char* path, uint64_t random) {
  char tail[64];
  std::snprintf(tail, sizeof tail, ".%ld.%016llx.tmp", static_cast<long>(::getpid()),
                static_cast<unsigned long long>(random));
  return std::string(path) + tail;
}

bool ReplaceFile(const char* path, const void* bytes, size_t size) {
  if (path == nullptr || (bytes == nullptr && size > 0)) return false;
  RemoveDeadReplacements(path);
  std::string temporary;
  for (int attempt = 0;; ++attempt) {
    const int fd = CreateLockedTemporary(path, &attempt, &temporary);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes, size);
    ok = ::fsync(fd) == 0 && ok;
    if (ok) CallHook(temporary, ReplaceStep::Written);
    // Only the file written here may go in place of path. Our lock keeps every save's clean-up away from
    // it, but something that ignores locks (an older game, a hand, a clean-up on a file system whose locks
    // exclude no one) may have removed it or put another file under its name: then it is written anew
    // under another name, and what has this one is left alone. No other save makes a file of this name,
    // so one removed after this check is simply missing when it is renamed, and is written anew too.
    bool ours = NameHoldsFile(AT_FDCWD, temporary.c_str(), fd);
    if (ok && ours) CallHook(temporary, ReplaceStep::Checked);
    const bool renamed = ok && ours && std::rename(temporary.c_str(), path) == 0;
    if (ok && ours && !renamed) ours = NameHoldsFile(AT_FDCWD, temporary.c_str(), fd);
    if (ours && !renamed) ::unlink(temporary.c_str());
    ::close(fd);  // the lock ends once the file has its final name or is gone
    if (renamed) {
      SyncFolderOf(path);
      return true;
    }
    if (ours || !ok) return false;
  }
}

}  // namespace platform
