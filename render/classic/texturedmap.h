// The textured overhead map: seen sectors filled with their floors from straight above, and
// their floor-aligned sprites laid on top.
#pragma once

#include <cstdint>

constexpr int MAPPOINTLIMIT = 4 * 8192;  // points of one clipped sector outline
constexpr int MAPCROSSINGLIMIT = 64;     // edge crossings kept per screen row; more are dropped

// Draws the map into the view window, centred on the world point (x, y), `angle` pointing up
// the screen, at `zoom` (16384: one pixel per world unit). Every sector whose mapsectorseen bit
// is set is filled with its floor texture at its floor shade (sky floors are left out), the
// texture on the same world positions as in the 3D view; then the floor-aligned sprites of
// those sectors, lower ones first, except one-sided sprites facing down. Marks the sectors in
// visitedsectors. Draws nothing with rendermode 3.
void drawtexturedmap(int32_t x, int32_t y, int32_t zoom, int16_t angle);
