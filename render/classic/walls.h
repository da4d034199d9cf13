// Wall drawing: projected ceiling and floor lines, per-column texture columns and scales, the
// surface parameters of each wall part, and the textured vertical strips.
#pragma once

#include <cstdint>

#include "render/classic/view.h"

// Per view column of the current wall: a value proportional to its depth (the texture step and
// the shading distance follow from it) and the texture column before panning.
extern int32_t columnscale[VIEWCOLUMNLIMIT + 4];
extern int32_t columntexel[VIEWCOLUMNLIMIT + 4];

// Status bits of projectedge and projectheight: the line is above the view at the scan's left
// or right end, or below it.
constexpr int EDGE_ABOVELEFT = 1;
constexpr int EDGE_ABOVERIGHT = 2;
constexpr int EDGE_BELOWLEFT = 4;
constexpr int EDGE_BELOWRIGHT = 8;

// Writes for each column of the scan the view row of the sector's ceiling (which 0) or floor
// (which 1) line along the scan's wall, clamped to 0..viewheight. Returns the status bits.
int projectedge(int16_t* rows, int32_t scan, int32_t sector, int which);
// The same for a constant height relative to the camera.
int projectheight(int16_t* rows, int32_t scan, int32_t height);

// Fills columnscale and columntexel over the scan's columns: exact every fourth column, halved
// in between.
void wallcolumns(int32_t scan, int32_t wall);

// The parts of a wall that take a texture.
enum class WallPart { solid, upper, lower, blockingportal };
// Sets the surface parameters for drawing one part of a wall of `sector`; `othersector` is
// the sector behind a portal (ignored for solid walls).
void setwallsurface(WallPart part, int32_t wall, int32_t sector, int32_t othersector);

// Draws the current surface over view columns x0..x1 between rows top[x] and bottom[x] - 1,
// inside opentop/openbottom, from the given per-column scales and texture columns.
void drawwallcolumns(int32_t x0, int32_t x1, const int16_t* top, const int16_t* bottom,
                     const int32_t* scales, const int32_t* texels);
