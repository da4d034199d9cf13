// Polygons on their way to OpenGL: each vertex with its position, texture coordinates and
// colour, drawn by vertex arrays in runs that share a texture and a blending method. The solid
// world's polygons cover disjoint parts of the screen, so they wait until the end of the solid
// pass and are drawn sorted by texture; everything else is drawn as soon as it is queued.
#pragma once

#include <cstdint>

constexpr int GLQUEUEVERTEXLIMIT = 8192;   // vertices of the polygons waiting to be drawn
constexpr int GLQUEUEPOLYGONLIMIT = 2048;  // polygons waiting to be drawn

// One vertex as OpenGL reads it from the arrays.
struct GLVertexRec {
    float x, y, z;           // eye space: x and y already divided by the projection
    float s, t;              // texture coordinates
    float r, g, b, a;        // shade, tint and fog already applied
};

// A queued polygon: a fan of `count` vertices from `first` in glqueuedvertices.
struct GLQueuedPolygonRec {
    uint32_t texture;  // the OpenGL texture object
    int32_t blend;     // the method's blending bits (METHOD_OPAQUE .. METHOD_REVERSETRANSLUCENT)
    int32_t program;   // GLPROGRAM_SHADED or GLPROGRAM_COLOURED
    int32_t first, count;
};

extern GLVertexRec glqueuedvertices[GLQUEUEVERTEXLIMIT];
extern GLQueuedPolygonRec glqueuedpolygons[GLQUEUEPOLYGONLIMIT];
extern int32_t glqueuedvertexcount, glqueuedpolygoncount;
extern bool glholdpolygons;  // the solid pass: queued polygons wait for drawglqueue
extern int32_t gldrawcalls;  // glDrawArrays calls since the counter was cleared

// Room for a fan of `count` vertices: draws what waits when the queue is full. Returns the
// index of the first vertex to fill, or -1 when the fan can never fit.
int32_t reserveglfan(int32_t count);
// Queues the fan whose vertices reserveglfan gave; draws it at once unless polygons are held.
void queueglfan(uint32_t texture, int32_t blend, int32_t program, int32_t first, int32_t count);
// Draws every queued polygon, held ones sorted by blending, program and texture, and empties
// the queue.
void drawglqueue();
