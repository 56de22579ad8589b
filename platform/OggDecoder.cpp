// Ogg Vorbis decoding with vorbisfile from memory, after a page-by-page check with libogg: vorbisfile
// quietly stops at a cut-off page, and a cut-off file must be refused.
#include "platform/OggDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <fcntl.h>
#include <ogg/ogg.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/PlatformInternal.h"
#include "platform/RegularFile.h"

namespace platform {

size_t ReadOggMemory(void* buffer, size_t size, size_t count, void* source) {
  auto* s = static_cast<OggMemorySource*>(source);
  if (size == 0 || buffer == nullptr) return 0;  // libvorbisfile's buffer could not grow
  const size_t items = std::min(count, (s->size - s->position) / size);
  std::memcpy(buffer, s->data + s->position, items * size);
  s->position += items * size;
  return items;
}

namespace {

constexpr long kMinRate = 1000;
constexpr long kMaxRate = 200000;
constexpr int64_t kMixerRate = AudioMixer::kSampleRate;
constexpr size_t kMaxSamples = size_t{kMixerRate} * kMaxDecodedSeconds * 2;

std::atomic<size_t> sampleAllocationLimit{0};
std::atomic<uint64_t> sampleAllocationsAsked{0};

// Makes room for `samples` samples in one allocation; throws std::bad_alloc when memory runs out.
void Reserve(StereoSamples& buffer, size_t samples) {
  sampleAllocationsAsked.fetch_add(1, std::memory_order_relaxed);
  const size_t limit = sampleAllocationLimit.load(std::memory_order_relaxed);
  if (limit != 0 && samples * sizeof(int16_t) > limit) throw std::bad_alloc();
  buffer.reserve(samples);
}

// The most file bytes a decoding takes for the bounds: never more than a tune's.
size_t MaxFileBytes(const SoundBounds& bounds) { return std::min(bounds.fileBytes, kMaxTuneFileBytes); }

// True when the bytes are a run of whole Ogg pages with good checksums, the last of which ends its stream.
bool WholeOggPages(const uint8_t* data, size_t size, size_t maxBytes) {
  if (size == 0 || size > maxBytes) return false;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
  bool ok = buffer != nullptr;
  size_t consumed = 0;
  bool endsStream = false;
  if (ok) {
    std::memcpy(buffer, data, size);
    ogg_sync_wrote(&sync, static_cast<long>(size));
    ogg_page page;
    for (;;) {
      const long step = ogg_sync_pageseek(&sync, &page);
      if (step == 0) break;  // needs more bytes: a partial page, or the end
      if (step < 0) {        // bytes skipped: not a page, or a damaged one
        ok = false;
        break;
      }
      consumed += static_cast<size_t>(step);
      endsStream = ogg_page_eos(&page) != 0;
    }
  }
  ogg_sync_clear(&sync);
  return ok && consumed == size && endsStream;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<OggMemorySource*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->position);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->size);
  else if (whence != SEEK_SET) return -1;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(s->size)) return -1;
  s->position = static_cast<size_t>(target);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<OggMemorySource*>(source)->position); }

int16_t ToSample(float v) {
  if (!(v > -1.0f)) return -32768;  // NaN too
  if (v >= 1.0f) return 32767;
  return static_cast<int16_t>(std::lrintf(v * 32767.0f));
}

// Takes decoded frames at the source's rate and keeps them at the mixer's, resampling on the way by linear
// interpolation (output frame i lies at i * rate / 44,100 in the source, up to its last frame), so that
// only the output is ever held.
class MixerRateWriter {
 public:
  MixerRateWriter(long rate, StereoSamples* out) : rate_(rate), out_(out) {}

  // Room for the output of a source of `frames` frames, as the stream tells its length.
  void Expect(int64_t frames) {
    if (frames <= 0) return;
    const int64_t outFrames = (frames - 1) * kMixerRate / rate_ + 1;
    Reserve(*out_, std::min(static_cast<size_t>(outFrames) * 2, kMaxSamples));
  }

  void Add(int16_t left, int16_t right) {
    if (rate_ == kMixerRate) {
      Put(left, right);
      return;
    }
    if (frames_ > 0) {
      // The output frames that lie between the previous source frame and this one.
      while (made_ * rate_ < frames_ * kMixerRate) {
        const float fraction = static_cast<float>(made_ * rate_ % kMixerRate) / kMixerRate;
        Put(Between(last_[0], left, fraction), Between(last_[1], right, fraction));
        ++made_;
      }
    }
    last_[0] = left;
    last_[1] = right;
    ++frames_;
  }

  // The output frame that falls on the last source frame itself, if one does.
  void Finish() {
    if (rate_ == kMixerRate || frames_ == 0) return;
    if (made_ * rate_ <= (frames_ - 1) * kMixerRate) {
      Put(last_[0], last_[1]);
      ++made_;
    }
  }

 private:
  static int16_t Between(float a, float b, float fraction) {
    return static_cast<int16_t>(std::lrintf(a + (b - a) * fraction));
  }

  void Put(int16_t left, int16_t right) {
    if (out_->size() + 2 > out_->capacity()) {
      // A stream that told no length, or too short a one: grow, but never past the most a sound holds.
      const size_t doubled = std::min(std::max<size_t>(out_->capacity() * 2, 8192), kMaxSamples);
      Reserve(*out_, std::max(out_->size() + 2, doubled));
    }
    out_->push_back(left);
    out_->push_back(right);
  }

  const int64_t rate_;
  StereoSamples* const out_;
  int64_t frames_ = 0;  // source frames taken
  int64_t made_ = 0;    // output frames made (when resampling)
  int16_t last_[2] = {};
};

// A vorbisfile decoder, closed however its scope is left (a failed open cleans up after itself).
struct VorbisDecoder {
  OggVorbis_File file;
  bool open = false;
  ~VorbisDecoder() {
    if (open) ov_clear(&file);
  }
};

bool Decode(const uint8_t* data, size_t size, StereoSamples* out, const SoundBounds& bounds) {
  if (data == nullptr || !WholeOggPages(data, size, MaxFileBytes(bounds))) return false;

  OggMemorySource source{data, size, 0};
  ov_callbacks callbacks{ReadOggMemory, SeekMemory, nullptr, TellMemory};
  VorbisDecoder decoder;
  if (ov_open_callbacks(&source, &decoder.file, nullptr, 0, callbacks) != 0) return false;
  decoder.open = true;

  const vorbis_info* first = ov_info(&decoder.file, -1);
  if (first == nullptr || (first->channels != 1 && first->channels != 2) || first->rate < kMinRate ||
      first->rate > kMaxRate) {
    return false;
  }
  const int channels = first->channels;
  const long rate = first->rate;
  const int64_t maxFrames = int64_t{rate} * std::clamp(bounds.seconds, 0, kMaxDecodedSeconds);
  // The length the stream tells (from its last page) refuses a long sound before any of it is decoded.
  const int64_t told = ov_pcm_total(&decoder.file, -1);
  if (told > maxFrames) return false;
  StereoSamples decoded;
  MixerRateWriter writer(rate, &decoded);
  writer.Expect(told);
  int64_t frames = 0;
  for (;;) {
    float** pcm = nullptr;
    int link = 0;
    const long n = ov_read_float(&decoder.file, &pcm, 4096, &link);
    if (n == 0) break;
    const vorbis_info* info = ov_info(&decoder.file, link);
    if (n < 0 || info == nullptr || info->channels != channels || info->rate != rate || frames + n > maxFrames) {
      return false;
    }
    const float* right = pcm[channels - 1];  // mono: the one channel on both sides
    for (long i = 0; i < n; ++i) writer.Add(ToSample(pcm[0][i]), ToSample(right[i]));
    frames += n;
  }
  writer.Finish();
  // A stream that told more than it held gives the rest back (or keeps it, should that fail).
  if (decoded.capacity() - decoded.size() > decoded.size() / 8) decoded.shrink_to_fit();
  *out = std::move(decoded);
  return true;
}

// The whole file, when it is a regular file no larger than the bounds allow. The bytes are read into one
// buffer of the file's size, and no more of them than that.
bool ReadSoundFile(const std::string& path, const SoundBounds& bounds, std::vector<uint8_t>* bytes) {
  const int fd = OpenRegularFile(path.c_str());
  if (fd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info;
  if (::fstat(fd, &info) != 0 || info.st_size <= 0 || static_cast<uint64_t>(info.st_size) > MaxFileBytes(bounds)) {
    return false;
  }
  bytes->resize(static_cast<size_t>(info.st_size));
  const size_t read = ReadUpTo(fd, bytes->data(), bytes->size());
  CountDataFileBytesRead(read);
  return read == bytes->size();
}

}  // namespace

bool DecodeOggVorbis(const uint8_t* data, size_t size, StereoSamples* out, const SoundBounds& bounds) {
  if (out == nullptr) return false;
  out->clear();
  try {
    return Decode(data, size, out, bounds);
  } catch (const std::bad_alloc&) {
    return false;  // as a damaged file: no sound
  }
}

bool DecodeOggVorbisFile(const std::string& path, StereoSamples* out, const SoundBounds& bounds) {
  if (out == nullptr) return false;
  out->clear();
  try {
    std::vector<uint8_t> bytes;
    return ReadSoundFile(path, bounds, &bytes) && DecodeOggVorbis(bytes.data(), bytes.size(), out, bounds);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

std::shared_ptr<const StereoSamples> DecodeSoundFile(const std::string& path, const SoundBounds& bounds) {
  try {
    auto samples = std::make_shared<StereoSamples>();
    if (!DecodeOggVorbisFile(path, samples.get(), bounds)) return nullptr;
    return samples;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void FailSampleAllocationsAbove(size_t bytes) { sampleAllocationLimit.store(bytes, std::memory_order_relaxed); }

uint64_t SampleAllocationsAsked() { return sampleAllocationsAsked.load(std::memory_order_relaxed); }

}  // namespace platform
