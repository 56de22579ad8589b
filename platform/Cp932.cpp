// cp932 conversion through iconv, one character at a time so that a bad pair costs one U+FFFD.
#include "platform/Cp932.h"

#include <iconv.h>

#include <cstring>
#include <mutex>

namespace platform {
namespace {

// Holds one iconv descriptor for a fixed pair of encodings. Copying is deleted because the
// destructor closes the descriptor.
class Converter {
 public:
  // If iconv_open fails it returns (iconv_t)-1; that value is kept, and every Convert then returns
  // -1.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // Converts one unit; returns bytes written or -1.
  int Convert(const char* in, size_t inLength, char* out, size_t outSize) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return -1;
    // Both converters are function-local statics shared by every caller, so the lock serialises
    // use of the descriptor's state.
    std::lock_guard<std::mutex> lock(mutex_);
    // Resets the shift state, so the leftovers of an earlier failed call cannot change this
    // conversion.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in);
    char* outPtr = out;
    size_t inLeft = inLength, outLeft = outSize;
    // A partial conversion counts as a failure, so each unit converts whole or not at all.
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return -1;
    return static_cast<int>(outSize - outLeft);
  }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

Converter& Decoder() {
  // With UTF-32LE output, one decoded character is exactly 4 bytes, which DecodeCp932 checks for.
  static Converter c("UTF-32LE", "CP932");
  return c;
}
Converter& Encoder() {
  static Converter c("CP932", "UTF-8");
  return c;
}

}  // namespace

// No range check is made. For example, U+3042 takes the three-byte branch and becomes E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

std::u32string DecodeCp932(const char* text, size_t length) {
  std::u32string out;
  if (text == nullptr) return out;
  // Each step consumes at least one byte and adds at most one code point, so `length` bounds the
  // size.
  out.reserve(length);
  size_t i = 0;
  while (i < length) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char32_t>(b);
      ++i;
      continue;
    }
    if (b >= 0xA1 && b <= 0xDF) {  // half-width katakana
      // Maps linearly onto the half-width forms, so 0xB1 becomes U+FF61 + 0x10 = U+FF71.
      out += static_cast<char32_t>(0xFF61 + (b - 0xA1));
      ++i;
      continue;
    }
    if (!IsCp932LeadByte(b)) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    if (i + 1 >= length) break;  // a lead byte cut off at the end is dropped
    const unsigned char trail = static_cast<unsigned char>(text[i + 1]);
    if (trail < 0x40 || trail == 0x7F || trail > 0xFC) {
      // Not a second byte at all: only the lead byte is bad, the next byte stands on its own.
      out += U'\uFFFD';
      ++i;
      continue;
    }
    char32_t cp = 0;
    char buffer[8];
    // Any result other than 4 bytes is taken as an invalid pair, and the pair becomes a single
    // U+FFFD.
    if (Decoder().Convert(text + i, 2, buffer, sizeof buffer) == 4) {
      std::memcpy(&cp, buffer, 4);
      out += cp;
    } else {
      out += U'\uFFFD';
    }
    // Both bytes are consumed whether or not the pair converted.
    i += 2;
  }
  return out;
}

std::string Cp932ToUtf8(const char* text, size_t length) {
  std::string out;
  for (char32_t c : DecodeCp932(text, length)) AppendUtf8(out, c);
  return out;
}

// A null pointer gives an empty string.
std::string Cp932ToUtf8(const char* text) { return text ? Cp932ToUtf8(text, std::strlen(text)) : std::string(); }

std::string Utf8ToCp932(const std::string& utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    // The length comes from the first byte alone, so every byte from 0x80 to 0xDF starts a
    // two-byte unit.
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // A unit cut off at the end is passed as it is; iconv then rejects it and it becomes '?'.
    if (i + n > utf8.size()) n = utf8.size() - i;
    if (n == 1) {
      out += static_cast<char>(b);
    } else {
      char buffer[8];
      const int written = Encoder().Convert(utf8.data() + i, n, buffer, sizeof buffer);
      // For example, "あ" (E3 81 82) comes out as the two cp932 bytes 82 A0.
      if (written > 0) out.append(buffer, static_cast<size_t>(written));
      else out += '?';
    }
    i += n;
  }
  return out;
}

}  // namespace platform
