// The sliding move: a body moves horizontally, stops at what blocks it and slides along it.
#pragma once

#include <cstdint>

constexpr int SLIDEROUNDS = 3;  // contacts one move may slide along

extern int contacthistory[SLIDEROUNDS];  // clip lines hit in the earlier rounds of one move

// Moves the body at (x, y, z) in `sector`, a square of half-size `bodyradius` reaching
// `headroom` above and `footroom` below z, by the velocity (1/16384 units: the move is
// velocity >> 14). Walls, portals whose step or ceiling is out of reach, and sprites whose
// flags meet the mask's high half block; the body slides along up to SLIDEROUNDS contacts and
// stops when a slide would turn it back against an earlier contact. `sector` becomes the
// sector of the end point (-1 when no sector holds it). Returns the hit code of the first
// contact, sign-extended from 16 bits, or 0.
int32_t slidemove(int32_t &x, int32_t &y, int32_t z, int16_t &sector, int32_t xvel, int32_t yvel,
                  int32_t bodyradius, int32_t headroom, int32_t footroom, uint32_t clipmask);

// Where the ray from (x, y) along (dx, dy) crosses the segment: false when it does not.
bool raycrossing(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t x1, int32_t y1,
                 int32_t x2, int32_t y2, int32_t &crossx, int32_t &crossy);
