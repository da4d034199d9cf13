// The glyph designs of the built-in 8 × 8 font and small font.
#pragma once

#include <cstdint>

constexpr int FONTGLYPHS = 128;  // 8 row bytes each

// Fills both fonts (128 × 8 bytes each); characters outside printable ASCII stay blank.
// False when a glyph picture is malformed.
bool buildfonts(uint8_t* largefont, uint8_t* smallfont);
