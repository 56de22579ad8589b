// Reshaping Ogg Vorbis files page by page with libogg: the header packets are paged anew around a padded
// comment header, and the audio pages are kept byte for byte but for their numbers and checksums.
#include "support/ShapedOgg.h"

#include <ogg/ogg.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace testing_support {

namespace {

using Bytes = std::vector<uint8_t>;

// A page held in bytes, seen through libogg's view of it (its header's length is in byte 26).
ogg_page View(Bytes& page) {
  ogg_page view;
  view.header = page.data();
  view.header_len = 27 + page[26];
  view.body = page.data() + view.header_len;
  view.body_len = static_cast<long>(page.size()) - view.header_len;
  return view;
}

void PutLittleEndian(Bytes& page, size_t at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) page[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The pages of the stream in order; empty unless the bytes are whole pages and nothing else.
std::vector<Bytes> Pages(const Bytes& ogg) {
  std::vector<Bytes> pages;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
  std::memcpy(buffer, ogg.data(), ogg.size());
  ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
  size_t taken = 0;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    Bytes bytes(page.header, page.header + page.header_len);
    bytes.insert(bytes.end(), page.body, page.body + page.body_len);
    taken += bytes.size();
    pages.push_back(std::move(bytes));
  }
  ogg_sync_clear(&sync);
  if (taken != ogg.size()) pages.clear();
  return pages;
}

// Makes the page's checksum good again after a change.
void Seal(Bytes& page) {
  ogg_page view = View(page);
  ogg_page_checksum_set(&view);
}

struct Headers {
  int serial = 0;
  Bytes identification, setup;
  size_t firstAudioPage = 0;  // the setup header ends its page, so audio starts on a fresh one
};

bool ReadHeaders(std::vector<Bytes>& pages, Headers* headers) {
  if (pages.empty()) return false;
  ogg_page first = View(pages[0]);
  headers->serial = ogg_page_serialno(&first);
  ogg_stream_state stream;
  ogg_stream_init(&stream, headers->serial);
  int packets = 0;
  for (size_t i = 0; i < pages.size() && packets < 3; ++i) {
    ogg_page view = View(pages[i]);
    ogg_stream_pagein(&stream, &view);
    ogg_packet packet;
    while (packets < 3 && ogg_stream_packetout(&stream, &packet) == 1) {
      const Bytes bytes(packet.packet, packet.packet + packet.bytes);
      if (packets == 0) headers->identification = bytes;
      if (packets == 2) headers->setup = bytes;
      ++packets;
    }
    headers->firstAudioPage = i + 1;
  }
  ogg_stream_clear(&stream);
  return packets == 3;
}

// Pages the header packets anew around a comment header padded by any number of bytes up to a most,
// over and over: the buffers stay from one try to the next, so that a try costs little more than a copy.
class HeaderPager {
 public:
  HeaderPager(Headers& headers, size_t mostPadding) : headers_(headers) {
    ogg_stream_init(&stream_, headers.serial);
    // A comment header (the Vorbis packet of type 3) naming a vendor and holding one comment that says
    // nothing, its length and the framing bit after it set for each try.
    const std::string vendor = "Kuruvane tests";
    comment_ = {3, 'v', 'o', 'r', 'b', 'i', 's'};
    Append32(vendor.size());
    comment_.insert(comment_.end(), vendor.begin(), vendor.end());
    Append32(1);
    lengthAt_ = comment_.size();
    Append32(0);
    comment_.resize(comment_.size() + mostPadding + 1, '.');
    framingAt_ = lengthAt_ + 4;
  }
  ~HeaderPager() { ogg_stream_clear(&stream_); }
  HeaderPager(const HeaderPager&) = delete;
  HeaderPager& operator=(const HeaderPager&) = delete;

  // The header pages with the comment padded by `padding` bytes, the setup header on the comment's last
  // page or on pages of its own: their size in bytes, their count in *pageCount, and their bytes appended
  // to *out unless it is null.
  size_t Write(size_t padding, bool setupApart, uint32_t* pageCount, Bytes* out) {
    ogg_stream_reset(&stream_);
    size_t size = 0;
    *pageCount = 0;
    auto flush = [&] {
      ogg_page page;
      while (ogg_stream_flush(&stream_, &page) != 0) {
        if (out != nullptr) {
          out->insert(out->end(), page.header, page.header + page.header_len);
          out->insert(out->end(), page.body, page.body + page.body_len);
        }
        size += static_cast<size_t>(page.header_len + page.body_len);
        ++*pageCount;
      }
    };
    ogg_packet identification = Packet(headers_.identification.data(), headers_.identification.size(), 0);
    ogg_stream_packetin(&stream_, &identification);
    flush();

    PutLittleEndian(comment_, lengthAt_, padding, 4);
    comment_[framingAt_] = '.';
    framingAt_ = lengthAt_ + 4 + padding;
    comment_[framingAt_] = 1;
    ogg_packet comment = Packet(comment_.data(), framingAt_ + 1, 1);
    ogg_stream_packetin(&stream_, &comment);
    if (setupApart) flush();

    ogg_packet setup = Packet(headers_.setup.data(), headers_.setup.size(), 2);
    ogg_stream_packetin(&stream_, &setup);
    flush();
    return size;
  }

 private:
  static ogg_packet Packet(uint8_t* bytes, size_t size, long number) {
    ogg_packet packet{};
    packet.packet = bytes;
    packet.bytes = static_cast<long>(size);
    packet.b_o_s = number == 0 ? 1 : 0;
    packet.packetno = number;
    return packet;
  }

  void Append32(size_t value) {
    for (int i = 0; i < 4; ++i) comment_.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }

  Headers& headers_;
  ogg_stream_state stream_;
  Bytes comment_;
  size_t lengthAt_ = 0;   // of the comment's length
  size_t framingAt_ = 0;  // of the framing bit's byte in the last try
};

}  // namespace

std::vector<uint8_t> OggPaddedTo(const std::vector<uint8_t>& ogg, size_t bytes) {
  std::vector<Bytes> pages = Pages(ogg);
  Headers headers;
  if (!ReadHeaders(pages, &headers)) return {};
  size_t audioBytes = 0;
  for (size_t i = headers.firstAudioPage; i < pages.size(); ++i) audioBytes += pages[i].size();
  if (audioBytes > bytes) return {};
  HeaderPager pager(headers, bytes - audioBytes);

  // The file grows with the padding, but not by one byte at every step (a lacing value or a page more
  // comes with some), so some sizes are missed by one layout of the headers and met by the other.
  for (const bool setupApart : {false, true}) {
    uint32_t headerPages = 0;
    auto sizeWith = [&](size_t padding) {
      return pager.Write(padding, setupApart, &headerPages, nullptr) + audioBytes;
    };
    const size_t least = sizeWith(0);
    if (least > bytes) return {};
    std::optional<size_t> found;
    if (least == bytes) found = 0;
    // Every byte of padding adds at least one to the file.
    size_t below = 0;                  // a padding that gives a smaller file
    size_t above = bytes - least + 1;  // one that gives a larger file
    while (!found && above - below > 1) {
      const size_t middle = below + (above - below) / 2;
      const size_t size = sizeWith(middle);
      if (size == bytes) found = middle;
      (size < bytes ? below : above) = middle;
    }
    if (!found) continue;

    Bytes out;
    out.reserve(bytes);
    pager.Write(*found, setupApart, &headerPages, &out);
    for (size_t i = headers.firstAudioPage; i < pages.size(); ++i) {
      PutLittleEndian(pages[i], 18, headerPages + (i - headers.firstAudioPage), 4);  // its number in the stream
      Seal(pages[i]);
      out.insert(out.end(), pages[i].begin(), pages[i].end());
    }
    return out;
  }
  return {};
}

std::vector<uint8_t> OggStatingFrames(const std::vector<uint8_t>& ogg, int64_t frames) {
  std::vector<Bytes> pages = Pages(ogg);
  // The decoder counts the length from the first audio page's position, so that page must come earlier.
  size_t firstAudio = 0;
  while (firstAudio < pages.size()) {
    ogg_page view = View(pages[firstAudio]);
    if (ogg_page_granulepos(&view) > 0) break;
    ++firstAudio;
  }
  if (firstAudio + 1 >= pages.size()) return {};
  Bytes& last = pages.back();
  PutLittleEndian(last, 6, static_cast<uint64_t>(frames), 8);
  Seal(last);
  Bytes out;
  for (const Bytes& page : pages) out.insert(out.end(), page.begin(), page.end());
  return out;
}

}  // namespace testing_support
