// Tiles the teleporting aliens have chosen to land on, one entry per placement slot (0 none), so that two
// of them never pick the same tile. The stage flow clears the table at every stage start.
#pragma once

#include <cstdint>

inline int32_t WarpReservations[20] = {};
