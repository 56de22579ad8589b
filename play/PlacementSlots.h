// The 15 alien placement slots (-1 empty) in 3 columns of 5 at the right of the field, shared by the
// stage line-ups and the free-play editor.
#pragma once

#include <cstdint>

inline int32_t PlacementSlots[15] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
