// Texture planes of walls, of flat and sloped floors and ceilings, and the sky strips.
#pragma once

#include <cstdint>

#include "render/polygon/polyview.h"
#include "world/records.h"

// Planes of a wall part between the clipped ends of `line`: u along the wall, v down it from
// the alignment height `alignz`; `flags` chooses the flips, `ushift` moves u (texels).
void setwallplanes(const ClippedLine& line, const WallRec& wall, int32_t tile, double alignz, int32_t flags,
                   double ushift);
// Planes of a panel between the clipped ends of `line`: u runs from ustart at the line's start
// to uend at its end, v = (z - alignz) * vperz + voffset, negated when `flipv`.
void setpanelplanes(const ClippedLine& line, double ustart, double uend, double alignz, double vperz,
                    double voffset, bool flipv);
// Planes of a sector's floor (`floor`) or ceiling; false when the camera lies in its plane.
bool setsectorplanes(int32_t sector, bool floor, int32_t tile);
// Planes of a horizontal plane at height z mapped by u = a * x + b * y + c, v = d * x + e * y + f.
bool sethorizontalplanes(double z, const double* umap, const double* vmap);
// Sky of a sector's floor or ceiling behind the edge line (x0, e0)..(x1, e1): the rows beyond
// the picture, then one strip per piece.
void drawskystrips(int32_t sector, bool floor, double x0, double e0, double x1, double e1);
// The smallest power of two at or above size (1 for sizes below 2).
int32_t poweroftwoabove(int32_t size);
