// The editor's alien list cut from the alien sheets themselves, so every kind looks as it does on a stage.
#include "tools/datagen/EditorPictureGenerator.h"

#include <algorithm>
#include <cstdio>

#include "play/aliens/AlienFactory.h"
#include "tools/datagen/AlienSheetGenerator.h"

namespace datagen {
namespace {

using tools::Image;

constexpr int kCellW = 40, kCellH = 50;
constexpr int kSheetCellH = 60;

bool Opaque(uint32_t p) { return (p >> 24) != 0 && (p & 0x00FFFFFFu) != 0x0000FF00u; }

// The first row of the three facing-down walk cells (at (bx, by) of a sheet) that shows the figure.
int FigureTop(const Image& sheet, int bx, int by) {
  for (int y = 0; y < kSheetCellH; ++y) {
    for (int x = 0; x < 3 * kCellW; ++x) {
      if (Opaque(sheet.Get(bx + x, by + y))) return y;
    }
  }
  return kSheetCellH;
}

// Copies the walk cells of one layout block into column `column` of the picture: the 50 rows of each
// 60-row cell that hold the figure (its feet stay on the bottom row when it is taller than that).
void CopyWalkCells(const Image& sheet, int bx, int by, Image& out, int column) {
  const int top = std::clamp(FigureTop(sheet, bx, by), 0, kSheetCellH - kCellH);
  for (int f = 0; f < 3; ++f) {
    out.CopyRect(sheet, bx + f * kCellW, by + top, kCellW, kCellH, column * kCellW, f * kCellH);
  }
}

}  // namespace

Image EditorAlienPicture() {
  Image out(35 * kCellW, 3 * kCellH, tools::kColorKey);
  for (int k = 0; k < 29; ++k) CopyWalkCells(AlienSheet(AlienListToFactoryCode(k)), 0, 0, out, k);
  // The rainbow sheet holds its six colours as blocks of 200 x 240, three to a row.
  const Image rainbow = AlienSheet(AlienListToFactoryCode(29));
  for (int b = 0; b < 6; ++b) CopyWalkCells(rainbow, (b % 3) * 200, (b / 3) * 240, out, 29 + b);
  for (uint32_t& p : out.pixels) {
    if (!Opaque(p)) p = tools::kColorKey;
  }
  return out;
}

bool GenerateEditorPictures(const std::string& root) {
  const std::string path = root + "/data/graphics/aliens.png";
  if (!tools::WritePng(path, EditorAlienPicture())) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace datagen
