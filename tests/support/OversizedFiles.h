// Trying a reader of outside data on files larger than its format allows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "support/TempFolder.h"

namespace testing_support {

// Puts a file at `name` in the folder one byte larger than `bound`, then one of `hugeBytes`, each a hole
// ending in `tail`, and runs `read` on each: the reader must have read nothing of the file through the
// data-file reads, and `refused` then checks that it treated the file as a damaged one. A reader that
// takes the smaller file is not tried on the huge one, which it would grind through for minutes.
void ExpectOversizedFilesRefused(const TempFolder& folder, const std::string& name, int64_t bound,
                                 const std::string& tail, const std::function<void()>& read,
                                 const std::function<void()>& refused, uint64_t hugeBytes = uint64_t{4} << 30);

}  // namespace testing_support
