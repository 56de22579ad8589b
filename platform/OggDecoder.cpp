// Ogg Vorbis decoding with vorbisfile from memory, after a page-by-page check with libogg: vorbisfile
// quietly stops at a cut-off page, and a cut-off file must be refused.
#include "platform/OggDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/RegularFile.h"

namespace platform {

namespace {

constexpr size_t kMaxFileBytes = 64u << 20;
constexpr long kMinRate = 1000;
constexpr long kMaxRate = 200000;

// True when the bytes are a run of whole Ogg pages with good checksums, the last of which ends its stream.
bool WholeOggPages(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMaxFileBytes) return false;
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

struct MemorySource {
  const uint8_t* data;
  size_t size;
  size_t position;
};

size_t ReadMemory(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (s->size - s->position) / size);
  std::memcpy(ptr, s->data + s->position, items * size);
  s->position += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemorySource*>(source);
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->position);
  else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->size);
  else if (whence != SEEK_SET) return -1;
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(s->size)) return -1;
  s->position = static_cast<size_t>(target);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->position); }

int16_t ToSample(float v) {
  if (!(v > -1.0f)) return -32768;  // NaN too
  if (v >= 1.0f) return 32767;
  return static_cast<int16_t>(std::lrintf(v * 32767.0f));
}

// Linear interpolation of stereo frames from `rate` to the mixer's rate.
StereoSamples Resample(const StereoSamples& in, long rate) {
  const int64_t frames = static_cast<int64_t>(in.size() / 2);
  const int64_t outFrames = (frames - 1) * AudioMixer::kSampleRate / rate + 1;
  StereoSamples out(static_cast<size_t>(outFrames) * 2);
  for (int64_t i = 0; i < outFrames; ++i) {
    const int64_t exact = i * rate;
    const int64_t index = exact / AudioMixer::kSampleRate;
    const float frac = static_cast<float>(exact % AudioMixer::kSampleRate) / AudioMixer::kSampleRate;
    const int64_t next = std::min(index + 1, frames - 1);
    for (int c = 0; c < 2; ++c) {
      const float a = in[static_cast<size_t>(index * 2 + c)];
      const float b = in[static_cast<size_t>(next * 2 + c)];
      out[static_cast<size_t>(i * 2 + c)] = static_cast<int16_t>(std::lrintf(a + (b - a) * frac));
    }
  }
  return out;
}

}  // namespace

bool DecodeOggVorbis(const uint8_t* data, size_t size, StereoSamples* out) {
  if (out == nullptr) return false;
  out->clear();
  if (data == nullptr || !WholeOggPages(data, size)) return false;

  MemorySource source{data, size, 0};
  ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  OggVorbis_File file;
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return false;  // cleans up itself

  const vorbis_info* first = ov_info(&file, -1);
  bool ok = first != nullptr && (first->channels == 1 || first->channels == 2) && first->rate >= kMinRate &&
            first->rate <= kMaxRate;
  const int channels = ok ? first->channels : 0;
  const long rate = ok ? first->rate : 0;
  const size_t maxFrames = static_cast<size_t>(rate) * kMaxDecodedSeconds;
  StereoSamples decoded;
  while (ok) {
    float** pcm = nullptr;
    int link = 0;
    const long n = ov_read_float(&file, &pcm, 4096, &link);
    if (n == 0) break;
    const vorbis_info* info = ov_info(&file, link);
    if (n < 0 || info == nullptr || info->channels != channels || info->rate != rate ||
        decoded.size() / 2 + static_cast<size_t>(n) > maxFrames) {
      ok = false;
      break;
    }
    const float* right = pcm[channels - 1];  // mono: the one channel on both sides
    for (long i = 0; i < n; ++i) {
      decoded.push_back(ToSample(pcm[0][i]));
      decoded.push_back(ToSample(right[i]));
    }
  }
  ov_clear(&file);
  if (!ok) return false;
  if (rate != AudioMixer::kSampleRate && !decoded.empty()) decoded = Resample(decoded, rate);
  *out = std::move(decoded);
  return true;
}

bool DecodeOggVorbisFile(const std::string& path, StereoSamples* out) {
  if (out == nullptr) return false;
  out->clear();
  std::FILE* f = OpenRegularFileStream(path.c_str());
  if (f == nullptr) return false;
  std::vector<uint8_t> bytes;
  uint8_t chunk[16384];
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, f);
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (bytes.size() > kMaxFileBytes) ok = false;
    if (n < sizeof chunk || !ok) break;
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  return ok && DecodeOggVorbis(bytes.data(), bytes.size(), out);
}

}  // namespace platform
