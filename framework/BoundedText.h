// Formatting of game texts into fixed buffers: an overlong result is cut, and only between two cp932
// characters, so a buffer never ends in half a two-byte character.
#pragma once

#include <cstddef>

// Formats like snprintf into `buffer` of `size` bytes (nothing when size is 0). When the result does not
// fit, it keeps the longest start that fits in size - 1 bytes and ends on a whole cp932 character.
// Returns the number of bytes stored before the terminator.
int FormatCp932(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The length of the longest start of `text` (a terminated cp932 string) of at most `limit` bytes that
// ends on a character boundary.
size_t Cp932FittingLength(const char* text, size_t limit);
