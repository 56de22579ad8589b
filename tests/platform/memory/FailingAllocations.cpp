// The replaced operator new and delete of this test program.
#include "FailingAllocations.h"

#include <cstdlib>
#include <new>

namespace memory_test {
namespace {

// Trivial thread-locals, so that reading them never allocates (nor runs anything) on any thread.
thread_local int64_t grantedLeft = -1;  // -1: no failures asked for
// Read and written only by this thread. While it points at a record, Refused notes every
// allocation, including those it then refuses.
thread_local AllocationRecord* record = nullptr;

// True when this allocation is to fail.
bool Refused(std::size_t size, const void* caller) {
  // Recording comes before the decision to refuse, so the count keeps growing as allocations fail.
  // Once count passes room, the keys stop being written but the count still grows; readers clamp
  // the count to room.
  if (record != nullptr) {
    if (record->count < record->room) {
      // Multiplication binds tighter than ^, so the caller's address times the constant is then
      // xored with the size. Two requests from the same place for the same size give the same key
      // in any run.
      record->keys[record->count] = reinterpret_cast<uintptr_t>(caller) * 0x9E3779B97F4A7C15ULL ^ size;
    }
    ++record->count;
  }
  // -1 never refuses. At 0 it refuses every request without counting down, so failing goes on
  // until StopFailingAllocations. Example: after FailAllocationsAfter(2), the first two calls take
  // grantedLeft from 2 to 1 to 0, and the third and every later one is refused.
  if (grantedLeft < 0) return false;
  if (grantedLeft == 0) return true;
  --grantedLeft;
  return false;
}

void* Allocate(std::size_t size, const void* caller) {
  // malloc(0) may give nullptr, which operator new would read as a refusal and throw on, so a
  // zero-size request asks for 1 byte.
  return Refused(size, caller) ? nullptr : std::malloc(size != 0 ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment, const void* caller) {
  if (Refused(size, caller)) return nullptr;
  const std::size_t align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants the size to be a multiple of the alignment. Example: size 40 with
  // alignment 32 gives (40 + 31) / 32 * 32 = 64, and size 0 asks for one alignment's worth.
  const std::size_t rounded = (size + align - 1) / align * align;
  return std::aligned_alloc(align, rounded != 0 ? rounded : align);
}

}  // namespace

void FailAllocationsAfter(uint64_t granted) { grantedLeft = static_cast<int64_t>(granted); }

void StopFailingAllocations() { grantedLeft = -1; }

void RecordAllocations(AllocationRecord* into) { record = into; }

}  // namespace memory_test

using memory_test::Allocate;
using memory_test::AllocateAligned;

// The return address places the request at the code that called operator new, so the key tells
// allocation sites apart.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size, __builtin_return_address(0))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size, __builtin_return_address(0))) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment, __builtin_return_address(0))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAligned(size, alignment, __builtin_return_address(0))) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment, __builtin_return_address(0));
}

// Every block came from malloc or aligned_alloc, and free releases both, so each form of delete
// ignores its size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
