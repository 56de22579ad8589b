// Oversized-file trials for the readers of outside data.
#include "support/OversizedFiles.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/PlatformInternal.h"

namespace testing_support {

void ExpectOversizedFilesRefused(const TempFolder& folder, const std::string& name, int64_t bound,
                                 const std::string& tail, const std::function<void()>& read,
                                 const std::function<void()>& refused, uint64_t hugeBytes) {
  for (const uint64_t size : {static_cast<uint64_t>(bound) + 1, hugeBytes}) {
    SCOPED_TRACE(name + " of " + std::to_string(size) + " bytes");
    folder.WriteSparse(name, size, tail);
    const uint64_t bytesBefore = platform::DataFileBytesRead();
    const auto start = std::chrono::steady_clock::now();
    read();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(platform::DataFileBytesRead() - bytesBefore, 0u);
    EXPECT_LT(took.count(), kRefusalMilliseconds);
    refused();
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace testing_support
