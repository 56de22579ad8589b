// The program's allocations made to fail as they would with memory exhausted, one thread at a time. This
// test program replaces the global operator new and delete (they take memory from malloc and give it back
// to free) and counts, for each thread, the allocations it asks for; once a thread is told to, every
// allocation of that thread from a given one on fails: operator new throws std::bad_alloc and its nothrow
// forms give nullptr. Other threads (the test's own, the sound device's) go on as before. The C libraries'
// own allocations go straight to malloc and are not touched.
#pragma once

#include <cstdint>

namespace memory_test {

// From now on the calling thread is granted `granted` more allocations; every later one fails.
void FailAllocationsAfter(uint64_t granted);
// The calling thread's allocations succeed again.
void StopFailingAllocations();
// The allocations the calling thread has asked for since it began, granted or not, and where that count is
// kept, for another thread to read while this one waits for it.
uint64_t AllocationsAsked();
const uint64_t* AllocationsAskedCounter();

}  // namespace memory_test
