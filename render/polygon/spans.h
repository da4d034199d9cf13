// The span list: what is still visible of the view, as vertical slabs bounded above and
// below by straight lines, and the cutting of it by the edge lines of surfaces.
#pragma once

#include <cstdint>

constexpr int SPANLIMIT = 4096;  // span records, the list head (record 0) included

struct SpanRec {
    float leftx;                   // the span ends where the next one starts
    float topleft, topright;       // upper boundary at the two ends
    float bottomleft, bottomright; // lower boundary
    int32_t next, previous;
    int32_t cutkind;               // 0 cut at the top, 1 at the bottom, -1 at a line's end
    int32_t toptag, bottomtag;     // -1 closed, else the generation of the last change
};

extern SpanRec spans[SPANLIMIT];
extern int32_t spanfree;        // first free record, -1 when every record is in use
extern int32_t spangeneration;  // tag of the changes of the current coverspans call

// Builds the list from a convex polygon given clockwise on the screen (n >= 3).
void initspans(const double* x, const double* y, int n);
// Fills what is visible on one side of the line and moves that boundary to it: below the line
// when x0 < x1 (a floor edge), above it when x0 > x1 (a ceiling edge). Every filled piece goes
// to emitpolygon with the surface state and texture planes already set.
void coverspans(float x0, float y0, float x1, float y1);
// 1 when some open span overlaps x0..x1.
int spanopen(float x0, float x1);
// Splits a span at x into two, the new record carrying the cut kind; -1 when no record is free.
int32_t splitspan(int32_t span, float x, int32_t kind);
// Closes what lies left of x0 and right of x1 without drawing it.
void closespansoutside(float x0, float x1);
// Records in the list, head and end marker included (for the tests).
int32_t spanrecordcount();
