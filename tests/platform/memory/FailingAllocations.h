// The program's allocations made to fail as they would with memory exhausted, one thread at a time. This
// test program replaces the global operator new and delete (they take memory from malloc and give it back
// to free); once a thread is told to, every allocation of that thread from a given one on fails: operator
// new throws std::bad_alloc and its nothrow forms give nullptr. Other threads (the test's own, the sound
// device's) go on as before. A thread may also note the allocations it asks for. The C libraries' own
// allocations go straight to malloc and are not touched.
#pragma once

#include <cstddef>
#include <cstdint>

namespace memory_test {

// From now on the calling thread is granted `granted` more allocations; every later one fails.
void FailAllocationsAfter(uint64_t granted);
// The calling thread's allocations succeed again.
void StopFailingAllocations();
// What one thread asked for, kept in the test's own memory so that it outlives the thread: the count of
// its allocations, and for the first `room` of them a key of each, mixed from the place it was asked from
// and the size asked, so that the allocations of two runs can be matched.
struct AllocationRecord {
  uint64_t* keys = nullptr;
  size_t room = 0;
  uint64_t count = 0;
};
// From now on the calling thread notes each allocation it asks for in *record; nullptr stops it.
void RecordAllocations(AllocationRecord* record);

}  // namespace memory_test
