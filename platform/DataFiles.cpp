// Data files relative to the working directory, by small integer handles (0 is failure).
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Cp932.h"
#include "platform/Platform.h"
#include "platform/PlatformInternal.h"
#include "platform/RegularFile.h"

namespace {

// An open data file. Reads stop at the size the file had when it was opened, so that a reader that checked
// that size against its format's bound never reads more, even from a file that grows meanwhile.
struct DataFile {
  FILE* stream = nullptr;
  int64_t size = 0;
  int64_t left = 0;  // bytes of `size` not read yet
};

// Handle h names slot h - 1.
std::vector<DataFile>& OpenFiles() {
  static std::vector<DataFile> files;
  return files;
}

// Counted on the game thread and on the tunes' decoding workers alike.
std::atomic<uint64_t> bytesRead{0};

DataFile* Lookup(FileHandle file) {
  auto& files = OpenFiles();
  if (file <= 0 || static_cast<size_t>(file) > files.size()) return nullptr;
  DataFile* f = &files[static_cast<size_t>(file) - 1];
  return f->stream != nullptr ? f : nullptr;
}

int Next(DataFile* f) {
  if (f->left <= 0) return EOF;
  const int c = std::fgetc(f->stream);
  if (c != EOF) {
    --f->left;
    bytesRead.fetch_add(1, std::memory_order_relaxed);
  }
  return c;
}

void PutBack(DataFile* f, int c) {
  if (std::ungetc(c, f->stream) == EOF) return;
  ++f->left;
  bytesRead.fetch_sub(1, std::memory_order_relaxed);
}

// Reads one line into `buffer` (at most size - 1 bytes, NUL-ended, its length in *length); LF, CRLF or a lone
// CR ends it and is consumed. A line longer than the buffer: with `keepRest` the rest is left for the next
// read; without, the rest is read and dropped and 1 is returned. -1 at the end of the file, else 0.
int ReadLine(DataFile* f, char* buffer, int size, bool keepRest, int* length) {
  int c = Next(f);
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
      PutBack(f, c);
      break;
    } else {
      cut = true;
    }
    c = Next(f);
  }
  if (c == '\r') {  // CRLF or a lone CR ends the line
    const int next = Next(f);
    if (next != '\n' && next != EOF) PutBack(f, next);
  }
  buffer[n] = '\0';
  *length = n;
  return cut ? 1 : 0;
}

}  // namespace

FileHandle OpenDataFile(const char* path, int) {
  FILE* stream = platform::OpenRegularFileStream(path);
  if (stream == nullptr) return 0;
  struct stat info;
  if (::fstat(::fileno(stream), &info) != 0) {
    std::fclose(stream);
    return 0;
  }
  const DataFile opened{stream, static_cast<int64_t>(info.st_size), static_cast<int64_t>(info.st_size)};
  auto& files = OpenFiles();
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].stream == nullptr) {
      files[i] = opened;
      return static_cast<FileHandle>(i + 1);
    }
  }
  try {
    files.push_back(opened);
  } catch (...) {  // no room for another entry: the file is not opened
    std::fclose(stream);
    throw;
  }
  return static_cast<FileHandle>(files.size());
}

int CloseDataFile(FileHandle file) {
  DataFile* f = Lookup(file);
  if (f == nullptr) return -1;
  std::fclose(f->stream);
  *f = DataFile{};
  return 0;
}

int ReadDataByte(FileHandle file) {
  DataFile* f = Lookup(file);
  if (f == nullptr) return 0xFF;
  const int c = Next(f);
  return c == EOF ? 0xFF : c;
}

size_t ReadDataBytes(void* buffer, size_t count, FileHandle file) {
  DataFile* f = Lookup(file);
  if (f == nullptr || buffer == nullptr) return 0;
  const size_t wanted = count < static_cast<uint64_t>(f->left) ? count : static_cast<size_t>(f->left);
  const size_t got = std::fread(buffer, 1, wanted, f->stream);
  f->left -= static_cast<int64_t>(got);
  bytesRead.fetch_add(got, std::memory_order_relaxed);
  return got;
}

int ReadDataLine(char* buffer, int size, FileHandle file) {
  DataFile* f = Lookup(file);
  if (f == nullptr || buffer == nullptr || size <= 0) return -1;
  int length = 0;
  return ReadLine(f, buffer, size, true, &length) < 0 ? -1 : 0;
}

int ReadDataLineCut(char* buffer, int size, FileHandle file) {
  DataFile* f = Lookup(file);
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
  DataFile* f = Lookup(file);
  if (f == nullptr) return 1;
  const int c = Next(f);
  if (c == EOF) return 1;
  PutBack(f, c);
  return 0;
}

int64_t GetDataFileSize(const char* path) {
  struct stat info;
  if (path == nullptr || ::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

int64_t GetOpenDataFileSize(FileHandle file) {
  const DataFile* f = Lookup(file);
  return f != nullptr ? f->size : -1;
}

namespace platform {

uint64_t DataFileBytesRead() { return bytesRead.load(std::memory_order_relaxed); }

void CountDataFileBytesRead(uint64_t bytes) { bytesRead.fetch_add(bytes, std::memory_order_relaxed); }

}  // namespace platform
