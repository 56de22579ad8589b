// Little-endian binary output for the game's data formats (maps, tile grids, animations, settings).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class BinaryWriter {
 public:
  void Int32(int32_t v);
  void Float32(float v);
  void Byte(uint8_t v);
  void Bytes(const void* data, size_t size);
  // A byte string ended by a 0 byte.
  void String(const std::string& s);
  const std::vector<uint8_t>& Data() const { return data_; }

 private:
  std::vector<uint8_t> data_;
};

// Writes bytes to a file, creating its folders; false on failure.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteFileText(const std::string& path, const std::string& text);
// Creates a folder and its parents.
bool MakeFolders(const std::string& path);

}  // namespace tools
