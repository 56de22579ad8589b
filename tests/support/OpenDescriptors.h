// The descriptors this process has open, counted from /proc/self/fd, so that a test can tell a file left
// open whatever opened it.
#pragma once

namespace testing_support {

// The descriptors open now, the one that reads the count not among them; -1 where /proc cannot be read.
int OpenDescriptorCount();

}  // namespace testing_support
