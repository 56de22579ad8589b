// Checks on the sprite cells of the generated pictures.
#pragma once

#include <cstdint>

#include "platform/PngLoader.h"

namespace testing_support {

// A pixel of a loaded picture that is drawn: neither the colour key (pure green) nor clear.
inline bool IsDrawnPixel(uint32_t pixel) { return pixel != 0xFF00FF00u && (pixel >> 24) != 0; }

// The cell (x, y, w, h) of a picture shows something recognisable: at least a twentieth of it is drawn (not
// the colour key, not clear), and it is a shape (the key shows around it) or holds at least two colours that
// each cover a fiftieth of it; never a flat box. Also checks that the cell lies inside the picture.
void ExpectCellShowsAShape(const platform::PngImage& image, int x, int y, int w, int h);

}  // namespace testing_support
