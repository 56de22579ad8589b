// Data files relative to the working directory, by small integer handles (0 is failure).
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Cp932.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"

namespace {

// Handle h names slot h - 1.
std::vector<FILE*>& OpenFiles() {
  static std::vector<FILE*> files;
  return files;
}

FILE* Lookup(FileHandle file) {
  auto& files = OpenFiles();
  if (file <= 0 || static_cast<size_t>(file) > files.size()) return nullptr;
  return files[static_cast<size_t>(file) - 1];
}

// Reads one line into `buffer` (at most size - 1 bytes, NUL-ended, its length in *length); LF, CRLF or a lone
// CR ends it and is consumed. A line longer than the buffer: with `keepRest` the rest is left for the next
// read; without, the rest is read and dropped and 1 is returned. -1 at the end of the file, else 0.
int ReadLine(FILE* f, char* buffer, int size, bool keepRest, int* length) {
  int c = std::fgetc(f);
  if (c == EOF) {
    buffer[0] = '\0';
    return -1;
  }
  int n = 0;
  bool cut = false;
  while (c != EOF && c != '\n' && c != '\r') {
    if (n < size - 1) {
      buffer[n++] = static_cast<char>(c);
    } else if (keepRest) {
      std::ungetc(c, f);
      break;
    } else {
      cut = true;
    }
    c = std::fgetc(f);
  }
  if (c == '\r') {  // CRLF or a lone CR ends the line
    const int next = std::fgetc(f);
    if (next != '\n' && next != EOF) std::ungetc(next, f);
  }
  buffer[n] = '\0';
  *length = n;
  return cut ? 1 : 0;
}

}  // namespace

FileHandle OpenDataFile(const char* path, int) {
  FILE* f = platform::OpenRegularFileStream(path);
  if (f == nullptr) return 0;
  auto& files = OpenFiles();
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i] == nullptr) {
      files[i] = f;
      return static_cast<FileHandle>(i + 1);
    }
  }
  files.push_back(f);
  return static_cast<FileHandle>(files.size());
}

int CloseDataFile(FileHandle file) {
  FILE* f = Lookup(file);
  if (f == nullptr) return -1;
  std::fclose(f);
  OpenFiles()[static_cast<size_t>(file) - 1] = nullptr;
  return 0;
}

int ReadDataByte(FileHandle file) {
  FILE* f = Lookup(file);
  if (f == nullptr) return 0xFF;
  const int c = std::fgetc(f);
  return c == EOF ? 0xFF : c;
}

size_t ReadDataBytes(void* buffer, size_t count, FileHandle file) {
  FILE* f = Lookup(file);
  if (f == nullptr || buffer == nullptr) return 0;
  return std::fread(buffer, 1, count, f);
}

int ReadDataLine(char* buffer, int size, FileHandle file) {
  FILE* f = Lookup(file);
  if (f == nullptr || buffer == nullptr || size <= 0) return -1;
  int length = 0;
  return ReadLine(f, buffer, size, true, &length) < 0 ? -1 : 0;
}

int ReadDataLineCut(char* buffer, int size, FileHandle file) {
  FILE* f = Lookup(file);
  if (f == nullptr || buffer == nullptr || size <= 0) return -1;
  int n = 0;
  const int read = ReadLine(f, buffer, size, false, &n);
  if (read < 0) return -1;
  if (read == 1) {
    // A lead byte whose trail byte fell beyond the cut is dropped with it.
    int end = 0;
    while (end < n) {
      const int step = platform::IsCp932LeadByte(static_cast<unsigned char>(buffer[end])) ? 2 : 1;
      if (end + step > n) break;
      end += step;
    }
    buffer[end] = '\0';
  }
  return 0;
}

int AtDataFileEnd(FileHandle file) {
  FILE* f = Lookup(file);
  if (f == nullptr) return 1;
  const int c = std::fgetc(f);
  if (c == EOF) return 1;
  std::ungetc(c, f);
  return 0;
}

int64_t GetDataFileSize(const char* path) {
  struct stat info;
  if (path == nullptr || ::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}
