// Oversized-file trials for the readers of outside data.
#include "support/OversizedFiles.h"

#include <gtest/gtest.h>

#include "platform/PlatformInternal.h"

namespace testing_support {

void ExpectOversizedFilesRefused(const TempFolder& folder, const std::string& name, int64_t bound,
                                 const std::string& tail, const std::function<void()>& read,
                                 const std::function<void()>& refused, uint64_t hugeBytes) {
  // Two sizes are tried in turn: bound + 1, the smallest size to refuse, then hugeBytes, which is
  // 4 GiB by default.
  for (const uint64_t size : {static_cast<uint64_t>(bound) + 1, hugeBytes}) {
    SCOPED_TRACE(name + " of " + std::to_string(size) + " bytes");
    folder.WriteSparse(name, size, tail);
    const uint64_t bytesBefore = platform::DataFileBytesRead();
    read();
    // The counter's change across read shows whether any data-file bytes were read while it ran,
    // and it must be zero.
    EXPECT_EQ(platform::DataFileBytesRead() - bytesBefore, 0u);
    refused();
    // A failure so far stops the loop before the huge file is written.
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace testing_support
