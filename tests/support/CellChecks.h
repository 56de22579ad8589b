// Checks on the sprite cells of the generated pictures.
#pragma once

#include "platform/PngLoader.h"

namespace testing_support {

// The cell (x, y, w, h) of a picture shows something recognisable: at least a twentieth of it is drawn (not
// the colour key, not clear), and it is a shape (the key shows around it) or holds at least two colours that
// each cover a fiftieth of it; never a flat box. Also checks that the cell lies inside the picture.
void ExpectCellShowsAShape(const platform::PngImage& image, int x, int y, int w, int h);

}  // namespace testing_support
