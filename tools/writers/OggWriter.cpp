// Ogg Vorbis encoding with libvorbisenc (VBR).
#include "tools/writers/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "tools/writers/BinaryWriter.h"

namespace tools {

namespace {

// On libvorbis' VBR quality scale, which runs from -0.1 to 1.0.
constexpr float kQuality = 0.3f;
// A fixed stream serial number keeps the output identical from run to run.
constexpr int kSerial = 0x4B525631;
// The most frames handed to the encoder per round, which bounds the buffer vorbis_analysis_buffer
// returns each time.
constexpr int kChunkFrames = 4096;

// A page is its header bytes followed by its body bytes, both held in the stream state, so they
// are copied out before the next stream call.
void AppendPage(const ogg_page& page, std::vector<uint8_t>* out) {
  out->insert(out->end(), page.header, page.header + page.header_len);
  out->insert(out->end(), page.body, page.body + page.body_len);
}

}  // namespace

bool EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int sampleRate,
                     std::vector<uint8_t>* out) {
  // For example 10 floats with 3 channels is rejected, since 10 is not a multiple of 3.
  if (!out || channels < 1 || channels > 8 || sampleRate < 8000 || sampleRate > 192000 ||
      interleaved.size() % static_cast<size_t>(channels) != 0) {
    return false;
  }
  out->clear();

  vorbis_info info;
  vorbis_info_init(&info);
  // Only info has been set up at this point, so it is the only thing to clear.
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, kQuality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  // If this fails, the block and stream are never set up, and only comment and info are cleared at
  // the end.
  bool ok = vorbis_analysis_init(&dsp, &info) == 0;
  if (ok) {
    vorbis_block_init(&dsp, &block);
    ogg_stream_init(&stream, kSerial);

    ogg_packet header, headerComment, headerCode;
    // Vorbis needs its three header packets in this order: identification, comment, then codebook
    // setup.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // The headers get pages of their own so that audio starts on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);

    // For example 10 interleaved floats with 2 channels make 5 frames.
    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool ended = false;
    while (!ended) {
      // With 10000 frames the rounds take 4096, 4096 and 1808 frames, then a round of 0 marks the
      // end of the stream.
      const int n = static_cast<int>(std::min<size_t>(kChunkFrames, frames - done));
      if (n == 0) {
        vorbis_analysis_wrote(&dsp, 0);  // end of stream
      } else {
        // The encoder's buffer is planar, one array per channel, while the input has frame f,
        // channel c at index f * channels + c.
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        for (int i = 0; i < n; ++i) {
          for (int c = 0; c < channels; ++c) {
            const float v = interleaved[(done + static_cast<size_t>(i)) * channels + c];
            buffer[c][i] = std::clamp(v, -1.0f, 1.0f);
          }
        }
        vorbis_analysis_wrote(&dsp, n);
        done += static_cast<size_t>(n);
      }
      // Each finished block is analysed, passed through the bitrate manager, and its packets go
      // into the stream; every full page is appended as soon as it forms, and the page flagged
      // end-of-stream ends the loop.
      while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
          ogg_stream_packetin(&stream, &packet);
          while (ogg_stream_pageout(&stream, &page) != 0) {
            AppendPage(page, out);
            if (ogg_page_eos(&page)) ended = true;
          }
        }
      }
      // If the end-of-stream packet has not yet filled a page, the flush forces out the last
      // partial page.
      if (n == 0 && !ended) {
        // Everything written; flush what the stream still holds.
        while (ogg_stream_flush(&stream, &page) != 0) AppendPage(page, out);
        ended = true;
      }
    }
    // Cleared in the reverse order of their setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
  }
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (!ok) out->clear();
  return ok;
}

bool WriteOggVorbis(const std::string& path, const std::vector<float>& interleaved, int channels,
                    int sampleRate) {
  std::vector<uint8_t> bytes;
  // Short-circuit: no file is touched unless encoding succeeded.
  return EncodeOggVorbis(interleaved, channels, sampleRate, &bytes) && WriteFileBytes(path, bytes);
}

}  // namespace tools
