// Text and lines of the 2D overlays drawn through OpenGL (render mode 3), in screen pixels.
#pragma once

#include <cstdint>

// The 8-bit font text of printtext8: one small square per set glyph bit (and per clear bit
// when `background` is not negative).
void glprinttext(int32_t x, int32_t y, int16_t foreground, int16_t background, const char* text, uint8_t smallfont);
// A line between two 20.12 screen points in a palette colour.
void gldrawline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour);
