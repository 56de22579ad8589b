// Where the time ship's side door and glass hatch lie on the ship's cell, as the game draws them and the
// data generator paints them.
#pragma once

namespace time_ship {

// The top-left of the door's cells and of the ramp's cell on the ship's cell.
constexpr int kDoorX = 110, kDoorY = 74;
// The size of those cells, which is also the step from one door cell to the next on the sheet.
constexpr int kDoorCell = 60;
// The top-left of the glass hatch on the ship's cell.
constexpr int kHatchX = 60, kHatchY = 4;

}  // namespace time_ship
