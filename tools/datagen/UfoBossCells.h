// The cells only the final boss cuts from its UFO sheet: the pilot (120,80 40x60), the glaring and damaged
// side lamps (200,0 and 220,0 20x40), the leg's foot (160,80 40x60), its shadow (200,100 40x40), a chain
// link (160,40 20x20) and the foot sunk in a hole (row 200, 40x60: x 120 and 160 a full hole in two
// frames, 200 a hole filled a third, 240 a hole filled two thirds).
#pragma once

#include "tools/writers/PngWriter.h"

namespace datagen {

// The sheet must be at least 280 x 260.
void DrawUfoBossCells(tools::Image& sheet);

}  // namespace datagen
