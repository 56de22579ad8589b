// Decoding ahead: a queue of the folder's files, a few worker threads, and one slot per file that the
// request for it waits on.
#include "platform/SoundDecodeAhead.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/OggDecoder.h"

namespace platform {
namespace {

// Effects are short: longer files (tunes sharing a folder) are left to be decoded when asked for.
constexpr off_t kLargestAheadBytes = off_t{1} << 20;
constexpr size_t kMostFilesAhead = 256;
constexpr unsigned kMostWorkers = 6;

// What the file was when its decoding began; a request for a file changed since decodes it again.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const FileStamp& o) const {
    auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return device == o.device && inode == o.inode && size == o.size && same(modified, o.modified) &&
           same(changed, o.changed);
  }
};

bool StampOf(const std::string& path, FileStamp* stamp) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  *stamp = FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
  return true;
}

struct Slot {
  FileStamp stamp;
  bool done = false;
  bool ok = false;
  StereoSamples samples;
};

class DecodeAhead {
 public:
  ~DecodeAhead() { Drop(); }

  bool Decode(const std::string& path, StereoSamples* out) {
    std::shared_ptr<Slot> slot;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      auto found = slots_.find(path);
      if (found != slots_.end()) {
        slot = found->second;
        slots_.erase(found);
        // Not started yet: no worker will need it now, and the caller decodes it at once below.
        auto queued = std::find(queue_.begin(), queue_.end(), std::make_pair(path, slot));
        if (queued != queue_.end()) {
          queue_.erase(queued);
          slot.reset();
        }
      } else {
        StartFolder(path);
      }
      if (slot) done_.wait(lock, [&] { return slot->done; });
    }
    FileStamp now;
    if (slot && StampOf(path, &now) && now == slot->stamp) {
      out->swap(slot->samples);
      if (!slot->ok) out->clear();
      return slot->ok;
    }
    return DecodeOggVorbisFile(path, out);
  }

  void Drop() {
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.clear();
      workers.swap(workers_);
    }
    for (std::thread& worker : workers) worker.join();
    std::lock_guard<std::mutex> lock(mutex_);
    slots_.clear();
    folders_.clear();
  }

 private:
  // Queues the folder's other small Ogg files, once per folder, and starts the workers. Lock held.
  void StartFolder(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    if (!folders_.insert(folder).second) return;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ogg") == 0) names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const std::string file = prefix + name;
      FileStamp stamp;
      if (file == path || slots_.count(file) != 0 || slots_.size() >= kMostFilesAhead) continue;
      if (!StampOf(file, &stamp) || stamp.size > kLargestAheadBytes) continue;
      auto slot = std::make_shared<Slot>();
      slot->stamp = stamp;
      slots_.emplace(file, slot);
      queue_.emplace_back(file, slot);
    }
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const size_t wanted = std::min<size_t>({queue_.size(), cores - 1, kMostWorkers});
    while (workers_.size() < wanted) workers_.emplace_back([this] { Work(); });
  }

  void Work() {
    for (;;) {
      std::pair<std::string, std::shared_ptr<Slot>> job;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      StereoSamples samples;
      const bool ok = DecodeOggVorbisFile(job.first, &samples);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        job.second->samples.swap(samples);
        job.second->ok = ok;
        job.second->done = true;
      }
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable done_;
  std::map<std::string, std::shared_ptr<Slot>> slots_;  // decoded or under way, not yet asked for
  std::deque<std::pair<std::string, std::shared_ptr<Slot>>> queue_;
  std::set<std::string> folders_;
  std::vector<std::thread> workers_;
};

DecodeAhead& Ahead() {
  static DecodeAhead ahead;
  return ahead;
}

}  // namespace

bool DecodeSoundFileAhead(const std::string& path, StereoSamples* out) { return Ahead().Decode(path, out); }

void DropSoundsDecodedAhead() { Ahead().Drop(); }

}  // namespace platform
