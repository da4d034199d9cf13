// Sloped floors and ceilings: perspective-correct vertical strips with a per-row shade table.
#pragma once

#include <cstdint>

constexpr int SLOPESHADELIMIT = 16384;  // entries of slopeshades
// Shade rows of a sloped plane by screen row plus an offset that drifts from column to column;
// entries keep their contents between columns.
extern const uint8_t* slopeshades[SLOPESHADELIMIT];

// The sector's sloped ceiling (which 0) or floor (which 1) over view columns x1..x2 of a run.
// Nothing is drawn unless the camera is on the plane's visible side.
void drawslopedplane(int32_t x1, int32_t x2, int which, int32_t sector);
