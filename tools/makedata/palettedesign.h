// The default palette: eight ramps of 32 colours from dark to bright, colour 255 kept for transparency.
#pragma once

#include <cstdint>

constexpr int RAMPLENGTH = 32;
constexpr int RAMPCOUNT = 8;
// First colour of each ramp. The player ramp doubles as the pool's water colours (192..223).
constexpr int RAMP_GREY = 0;
constexpr int RAMP_BROWN = 32;
constexpr int RAMP_GREEN = 64;
constexpr int RAMP_BLUE = 96;
constexpr int RAMP_RED = 128;
constexpr int RAMP_GOLD = 160;
constexpr int RAMP_PLAYER = 192;
constexpr int RAMP_VIOLET = 224;
constexpr int TRANSPARENT = 255;
// Art draws with ramp levels 0..30 only: level 31 of the player ramp is 223, which the game's
// player-colour remaps and lookup 16 (colour + 32) turn into 255, the transparent colour.
constexpr int RAMPTOP = 30;

// Colour of `level` (clamped to 0..RAMPTOP) in the ramp starting at `ramp`.
uint8_t rampcolour(int ramp, int level);

// Fills 256 × (red, green, blue) with 6-bit components.
void buildbasepalette(uint8_t* palette);
