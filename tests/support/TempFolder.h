// A fresh folder under the system temp folder, removed with its contents when the object goes away;
// optionally made the working directory for the object's life (the game reads and writes relative paths).
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

class TempFolder {
 public:
  explicit TempFolder(bool enter = false);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Writes bytes to a file inside the folder, creating its sub-folders.
  void Write(const std::string& name, const std::string& bytes) const;
  // Writes a file of `size` bytes that starts with `head`, ends in `tail` and is a hole between them (read
  // as zeros, taking no room on the disk), creating its sub-folders.
  void WriteSparse(const std::string& name, uint64_t size, const std::string& tail,
                   const std::string& head = "") const;
  std::string Read(const std::string& name) const;  // whole file; empty when missing
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previousWorkingDirectory_;
};

}  // namespace testing_support
