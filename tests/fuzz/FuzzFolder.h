// What the file-reading fuzz targets share: a private working folder for the whole run, removed at exit,
// and writing an input to a file in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz_support {

inline std::string& WorkFolder() {
  static std::string folder;
  return folder;
}

inline void RemoveWorkFolder() {
  std::error_code ec;
  std::filesystem::current_path("/", ec);
  if (!WorkFolder().empty()) std::filesystem::remove_all(WorkFolder(), ec);
}

// Makes a fresh folder and enters it, once per run; the game reads its files relative to it.
inline void EnterWorkFolder(const char* name) {
  if (!WorkFolder().empty()) return;
  std::string pattern = std::string("/tmp/") + name + "_XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  std::error_code ec;
  std::filesystem::current_path(pattern, ec);
  if (ec) std::abort();
  WorkFolder() = pattern;
  std::atexit(RemoveWorkFolder);
}

// Writes the input as a file, making its folders; aborts when that fails (the run would test nothing).
inline void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  if (std::fclose(f) != 0) std::abort();
}

}  // namespace fuzz_support
