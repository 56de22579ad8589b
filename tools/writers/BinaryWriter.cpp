// Little-endian byte assembly and whole-file writes.
#include "tools/writers/BinaryWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tools {

// The value goes out low byte first: -2 becomes FE FF FF FF. Casting to unsigned first makes the
// right shifts of a negative value well defined.
void BinaryWriter::Int32(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) data_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// memcpy copies the float's bit pattern with no numeric conversion, and Int32 then sets the byte
// order, so 1.0f is written as 00 00 80 3F.
void BinaryWriter::Float32(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  Int32(static_cast<int32_t>(u));
}

void BinaryWriter::Byte(uint8_t v) { data_.push_back(v); }

void BinaryWriter::Bytes(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  data_.insert(data_.end(), p, p + size);
}

// There is no length prefix: "ab" takes three bytes, and an empty string writes a single 0.
void BinaryWriter::String(const std::string& s) {
  Bytes(s.data(), s.size());
  Byte(0);
}

bool MakeFolders(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports failure instead of throwing, and a folder that already exists
  // is not an error.
  std::filesystem::create_directories(path, ec);
  return !ec;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::filesystem::path p(path);
  if (p.has_parent_path() && !MakeFolders(p.parent_path().string())) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // An empty vector skips fwrite but still leaves an empty file; fclose is checked because a
  // buffered write can fail only when the file is closed.
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool WriteFileText(const std::string& path, const std::string& text) {
  return WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace tools
