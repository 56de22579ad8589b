// Centres of the aliens on the field, gathered afresh every frame by the aliens themselves; read by the
// teleport target search.
#pragma once

#include <cstdint>

struct AlienPositionEntry {
  double x, y;
};

inline AlienPositionEntry AlienPositionList[50];
inline int32_t AlienPositionCount = 0;
