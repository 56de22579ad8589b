// Code page 932 (Shift-JIS) text, the encoding of every text the game stores, to Unicode.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Decodes cp932 bytes to code points. A lead byte cut off at the end is dropped; an invalid byte or
// pair becomes U+FFFD. Bytes 0xA1..0xDF are half-width katakana.
std::u32string DecodeCp932(const char* text, size_t length);
std::string Cp932ToUtf8(const char* text);
std::string Cp932ToUtf8(const char* text, size_t length);
// Encodes UTF-8 to cp932; characters without a cp932 form become '?'.
std::string Utf8ToCp932(const std::string& utf8);
// Appends one code point to a UTF-8 string.
void AppendUtf8(std::string& out, char32_t c);
// True when the byte starts a two-byte cp932 character.
bool IsCp932LeadByte(unsigned char byte);

}  // namespace platform
