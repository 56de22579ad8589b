// The portraits shown beside the message window (Kyo, Kebiishi, Molly, an alien), the face overlays with
// other expressions, and the item pictures of the item box.
#pragma once

#include <string>

#include "tools/writers/PngWriter.h"

namespace datagen {

constexpr int kPortraitWidth = 220;
constexpr int kPortraitHeight = 840;
constexpr int kFaceHeight = 240;  // the face overlay covers the portrait's top rows
constexpr int kItemSize = 200;

enum class Who { Kyo, Kebiishi, Molly, Alien };
// 0 the portrait's own expression; 1 and 2 the two face overlays.
tools::Image MakePortrait(Who who, int expression = 0);
tools::Image MakeItem(int number);  // 1..9

// Writes tachie_kyo/kebiishi/molly/alien1.png, face_kyo1/2.png, face_kebiishi1/2.png, item_1..9.png.
bool WritePortraitPictures(const std::string& folder);

}  // namespace datagen
