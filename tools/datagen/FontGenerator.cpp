// Copies the installed IPAex Mincho font into the data set (the game loads it by that file name).
#include "tools/datagen/FontGenerator.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/writers/BinaryWriter.h"

namespace datagen {

namespace {
constexpr const char* kInstalledFont = "/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf";
}

bool GenerateFont(const std::string& root) {
  std::ifstream in(kInstalledFont, std::ios::binary);
  if (!in) {
    std::fprintf(stderr,
                 "the font %s is missing: install the Debian package fonts-ipaexfont-mincho "
                 "(apt-get install fonts-ipaexfont-mincho)\n",
                 kInstalledFont);
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string path = root + "/data/ipaexm.ttf";
  if (in.bad() || bytes.empty() || !tools::WriteFileBytes(path, bytes)) {
    std::fprintf(stderr, "cannot copy the font %s to %s\n", kInstalledFont, path.c_str());
    return false;
  }
  return true;
}

}  // namespace datagen
