// The OpenGL back end: polygons as textured triangle fans from the texture cache.
#pragma once

#include <cstdint>

// Draws the polygon given in the unrotated screen frame; OpenGL does the pitch and roll.
void drawglpolygon(const double* x, const double* y, int count, int32_t method);
