// Lines in screen space, clipped to the view window and its per-column limits.
#pragma once

#include <cstdint>

// Draws a line between two points given in 20.12 fixed point screen coordinates in `colour`
// (read through palette 0's first shade row). A zero-length line draws nothing.
void drawline2d(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour);
