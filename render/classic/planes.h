// Flat floors and ceilings: texture axes from the camera or the sector's first wall, and the
// sweep that turns a run's columns into row spans.
#pragma once

#include <cstdint>

#include "render/classic/view.h"

extern int32_t rowstart[VIEWROWLIMIT];  // per view row: the column where its open span began

// The flat plane being swept: texture steps per column (ax, ay) and per unit of row distance
// at view column 0 (bx, by; at column x they are bx + x * ax and by + x * ay, wrapping), the
// texture origin, the distance shading, and the span kind.
struct FlatPlaneRec {
    int32_t ax, ay, bx, by;
    int32_t originu, originv;
    int32_t visibility;
    const uint8_t* texture;  // the tile's pixels (masked and translucent spans)
    int32_t kind;            // the flags' bits 7-8: 0 opaque, 128 masked, 256/384 translucent
};
extern FlatPlaneRec flatplane;  // set by drawflatceiling and drawflatfloor for their spans

// The sector's flat ceiling or floor over view columns x1..x2 of a run: the ceiling between
// opentop and ceilingedge, the floor between flooredge and openbottom. Nothing is drawn when
// the plane faces away from the camera.
void drawflatceiling(int32_t x1, int32_t x2, int32_t sector);
void drawflatfloor(int32_t x1, int32_t x2, int32_t sector);

// One opaque span of view row y from rowstart[y] to column xr inclusive.
void drawplanespan(int32_t xr, int32_t y);
// The same pixels as a masked or translucent span, drawn left to right.
void drawmaskedplanespan(int32_t y, int32_t xr);
