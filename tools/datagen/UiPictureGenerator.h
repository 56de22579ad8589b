// The interface pictures of the data set: the window frame pieces, the two bitmap fonts, the portraits and
// their faces, and the item pictures the text scripts show.
#pragma once

#include <string>

#include "tools/writers/PngWriter.h"

namespace datagen {

// Writes <root>/data/graphics/frame.png, font10.png, font20.png, tachie_*.png, face_*.png and item_1..9.png.
bool GenerateUiPictures(const std::string& root);

// The pictures themselves, for tests and for looking at them.
tools::Image MakeFramePicture();
tools::Image MakeBitmapFont(int cellSize);  // 10 or 20

}  // namespace datagen
