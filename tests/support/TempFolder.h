// A fresh folder under the system temp folder, removed with its contents when the object goes away;
// optionally made the working directory for the object's life (the game reads and writes relative paths).
#pragma once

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
  std::string Read(const std::string& name) const;  // whole file; empty when missing
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
  std::string previousWorkingDirectory_;
};

}  // namespace testing_support
