// Single-colour text with the built-in 8x8 and small fonts.
#pragma once

#include <cstdint>

// Draws `text` with its top-left corner at screen pixel (x, y), one cell of 8 (small font: 4)
// pixels per character. Set glyph bits take `foreground`; clear ones take `background`, or stay
// untouched when it is negative. Characters 128-255 have no glyph and show as empty cells;
// pixels outside the screen are skipped.
void printtext8(int32_t x, int32_t y, int16_t foreground, int16_t background, const char* text,
                uint8_t smallfont);
