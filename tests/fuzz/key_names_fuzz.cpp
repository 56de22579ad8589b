// Any bytes as "./data/key.txt": the 256 key names each end within their 12 bytes and hold no line break.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzFolder.h"
#include "framework/Input.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "key names fuzz: %s\n", what);
    std::abort();
  }
}

char names[256][12];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::EnterWorkFolder("kuruvane_keys_fuzz");
  fuzz_support::WriteInput("data/key.txt", data, size);
  std::memset(names, 0x7F, sizeof names);
  // A file larger than any key table reads as a missing one and leaves the table alone.
  const bool read = LoadKeyNames(names);
  Check(read == (static_cast<int64_t>(size) <= kMaxKeyNamesFileBytes), "key.txt read against its size bound");
  if (!read) return 0;
  for (const char* name : names) {
    const size_t length = strnlen(name, 12);
    Check(length < 12, "a key name without its end");
    Check(std::memchr(name, '\n', length) == nullptr && std::memchr(name, '\r', length) == nullptr,
          "a line break inside a key name");
  }
  return 0;
}
