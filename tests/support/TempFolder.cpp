// Temporary folders for tests that read or write files.
#include "support/TempFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

// The counter is shared by every TempFolder in the process and is paired with the process id, so
// each name is distinct: the third folder of process 4242 is kuruvane-test-4242-2. remove_all
// first clears any leftover folder of that name.
TempFolder::TempFolder(bool enter) {
  static std::atomic<int> counter{0};
  const fs::path base = fs::temp_directory_path() /
                        ("kuruvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::remove_all(base);
  fs::create_directories(base);
  path_ = base.string();
  // Only an entering folder stores the old working directory, and the destructor goes back only
  // when that string is not empty.
  if (enter) {
    previousWorkingDirectory_ = fs::current_path().string();
    fs::current_path(base);
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // It goes back before removing the folder. The error_code overloads keep the destructor from
  // throwing, and any failure is ignored.
  if (!previousWorkingDirectory_.empty()) fs::current_path(previousWorkingDirectory_, ec);
  fs::remove_all(path_, ec);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
  const fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or a short write leaves the stream bad, which this check turns into an
  // exception.
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

void TempFolder::WriteSparse(const std::string& name, uint64_t size, const std::string& tail,
                             const std::string& head) const {
  const fs::path p = fs::path(path_) / name;
  fs::create_directories(p.parent_path());
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The && order matters. The size check runs before size - tail.size() is computed, so the
  // subtraction cannot wrap, and head and tail never overlap. ftruncate sets the full length
  // first, and the two pwrites fill only the ends.
  bool ok = fd >= 0 && head.size() + tail.size() <= size && ::ftruncate(fd, static_cast<off_t>(size)) == 0 &&
            ::pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
            ::pwrite(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())) ==
                static_cast<ssize_t>(tail.size());
  // The descriptor is closed even when a step failed, and a failed close also counts as a failure.
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  if (!ok) throw std::runtime_error("cannot write " + p.string());
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(fs::path(path_) / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempFolder::Exists(const std::string& name) const { return fs::exists(fs::path(path_) / name); }

}  // namespace testing_support
