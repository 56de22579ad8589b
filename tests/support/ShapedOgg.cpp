// Reshaping Ogg Vorbis files page by page with libogg.
#include "support/ShapedOgg.h"

#include <ogg/ogg.h>

#include <cstring>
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

}  // namespace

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
  ogg_page view = View(last);
  ogg_page_checksum_set(&view);
  Bytes out;
  for (const Bytes& page : pages) out.insert(out.end(), page.begin(), page.end());
  return out;
}

}  // namespace testing_support
