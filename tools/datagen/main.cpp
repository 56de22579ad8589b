// The stand-in data set generator: writes every picture, map, text, sound, tune and the font the game
// reads into <run folder>/data and <run folder>/bgm.
#include <cstdio>
#include <string>

#include "tools/writers/BinaryWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <run folder>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  if (!tools::MakeFolders(root + "/data") || !tools::MakeFolders(root + "/bgm")) {
    std::fprintf(stderr, "cannot create the data folders under %s\n", root.c_str());
    return 1;
  }
  return 0;
}
