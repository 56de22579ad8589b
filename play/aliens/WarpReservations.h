// Tiles the teleporting aliens have chosen to land on, one entry per placement slot (0 none), so that two
// of them never pick the same tile. The stage flow clears the table at every stage start.
#pragma once

#include <cstdint>

constexpr int kWarpReservationCount = 20;

inline int32_t WarpReservations[kWarpReservationCount] = {};

// Writes a teleporter's entry. A slot outside the table (a cutscene script may hand any number) owns no
// entry, so nothing is written.
inline void WriteWarpReservation(int32_t slot, int32_t tile) {
  if (slot < 0 || slot >= kWarpReservationCount) return;
  WarpReservations[slot] = tile;
}
