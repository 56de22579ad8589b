// Bounded formatting of cp932 texts.
#include "framework/BoundedText.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Cp932.h"

size_t Cp932FittingLength(const char* text, size_t limit) {
  if (text == nullptr) return 0;
  size_t n = 0;
  // Scanned from the start: a trail byte can take the value of a lead byte, so the boundary is only known
  // by walking the characters in order.
  while (n < limit && text[n] != '\0') {
    if (platform::IsCp932LeadByte(static_cast<unsigned char>(text[n]))) {
      if (n + 2 > limit || text[n + 1] == '\0') break;
      n += 2;
    } else {
      n += 1;
    }
  }
  return n;
}

int FormatCp932(char* buffer, size_t size, const char* format, ...) {
  if (buffer == nullptr || size == 0) return 0;
  buffer[0] = '\0';
  if (format == nullptr) return 0;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (needed < 0) {
    va_end(again);
    return 0;
  }
  std::string full(static_cast<size_t>(needed) + 1, '\0');
  std::vsnprintf(full.data(), full.size(), format, again);
  va_end(again);
  const size_t kept = Cp932FittingLength(full.c_str(), size - 1);
  std::memcpy(buffer, full.data(), kept);
  buffer[kept] = '\0';
  return static_cast<int>(kept);
}
