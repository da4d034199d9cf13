// The software back ends: one colour with outlines (render mode 1), and perspective-correct
// texturing with a depth buffer (render mode 2), both into the 8-bit frame.
#pragma once

#include <cstdint>

extern int32_t* polydepthbuffer;   // 65536 / D per frame pixel, addressed like the frame
extern int32_t polydepthpitch;     // the frame pitch and screen height it was sized for
extern int32_t polydepthheight;

// Rasterises the polygon (real view, clockwise) with the surface state and texture planes.
void drawsoftpolygon(const double* x, const double* y, int count, int32_t method);
// A line clipped to the view window, into the 8-bit frame.
void drawedgeline(float x0, float y0, float x1, float y1, uint8_t colour);
// Makes the depth buffer fit the screen; false when it cannot be had.
bool fitdepthbuffer();
// Frees the depth buffer.
void freedepthbuffer();
