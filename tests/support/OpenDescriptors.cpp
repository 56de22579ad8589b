/*
 * Counts the entries of /proc/self/fd other than the dot entries, less the one the listing itself
 * holds open.
 */
#include "support/OpenDescriptors.h"

#include <dirent.h>

namespace testing_support {

int OpenDescriptorCount() {
  DIR* listing = ::opendir("/proc/self/fd");
  if (listing == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = ::readdir(listing)) count += entry->d_name[0] != '.' ? 1 : 0;
  ::closedir(listing);
  return count - 1;  // the listing's own
}

}  // namespace testing_support
