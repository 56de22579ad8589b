// The stand-in data set generator: writes every picture, map, text, sound, tune and the font the game
// reads into <run folder>/data and <run folder>/bgm. Deterministic: the same run folder contents every time.
#include <cstdio>
#include <string>

#include "tools/datagen/AlienSheetGenerator.h"
#include "tools/datagen/CharacterSheetGenerator.h"
#include "tools/datagen/CommonSheetGenerator.h"
#include "tools/datagen/EndingPictureGenerator.h"
#include "tools/datagen/EditorPictureGenerator.h"
#include "tools/datagen/CutscenePictureGenerator.h"
#include "tools/datagen/FontGenerator.h"
#include "tools/datagen/KeyNamesGenerator.h"
#include "tools/datagen/MapGenerator.h"
#include "tools/datagen/ScreenPictureGenerator.h"
#include "tools/datagen/SoundEffectGenerator.h"
#include "tools/datagen/TileSheetGenerator.h"
#include "tools/datagen/TuneGenerator.h"
#include "tools/datagen/UiPictureGenerator.h"
#include "tools/datagen/TextScriptGenerator.h"
#include "tools/writers/BinaryWriter.h"

namespace {

struct Part {
  const char* what;
  bool (*generate)(const std::string& root);
};

// One entry per part of the data set, each in its own file pair; a new part adds its line here.
const Part kParts[] = {
    {"font", datagen::GenerateFont},
    {"sound effects", datagen::GenerateSoundEffects},
    {"tunes", datagen::GenerateTunes},
    {"key names", datagen::GenerateKeyNames},
    {"tile sheets", datagen::GenerateTileSheets},
    {"maps", datagen::GenerateMaps},
    {"screen pictures", datagen::GenerateScreenPictures},
    {"character sheets", datagen::GenerateCharacterSheets},
    {"common sheets", datagen::GenerateCommonSheets},
    {"alien sheets", datagen::GenerateAlienSheets},
    {"interface pictures", datagen::GenerateUiPictures},
    {"text scripts", datagen::GenerateTextScripts},
    {"ending pictures", datagen::GenerateEndingPictures},
    {"editor pictures", datagen::GenerateEditorPictures},
    {"cutscene pictures", datagen::GenerateCutscenePictures},
};

}  // namespace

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
  for (const Part& part : kParts) {
    if (!part.generate(root)) {
      std::fprintf(stderr, "kuruvane_datagen: generating the %s failed\n", part.what);
      return 1;
    }
  }
  return 0;
}
