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

// The door's cells on the sheet lie in one row, from the shut door at x 0 through kDoorOpenSteps steps of
// one cell to the door wide open; the ramp's cell comes after them.
constexpr int kDoorRowY = 400;
constexpr int kDoorOpenSteps = 4;
constexpr int kDoorOpenCellX = kDoorOpenSteps * kDoorCell;
constexpr int kRampCellX = kDoorOpenCellX + kDoorCell, kRampCellY = kDoorRowY;
// The glass hatch's cell on the sheet, and its size.
constexpr int kHatchCellX = 360, kHatchCellY = 0;
constexpr int kHatchWidth = 40, kHatchHeight = 110;

}  // namespace time_ship
