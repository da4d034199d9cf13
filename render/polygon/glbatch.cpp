// The queue of OpenGL polygons and its drawing by vertex arrays.
#include "render/polygon/glbatch.h"

#include <SDL_opengl.h>

#include <algorithm>

#include "render/polygon/glprograms.h"
#include "render/polygon/polygons.h"

// Gathers polygon fans and hands them to OpenGL as triangles, grouped to save state changes and
// calls. A caller takes a start index from reserveglfan, writes its vertices there, then gives the
// same index to queueglfan before anything else is reserved or drawn. With glholdpolygons set the
// fans wait; otherwise queueglfan draws at once. drawglqueue sorts the polygon records, expands
// the fans into drawvertices, draws them in runs and resets both counters.
GLVertexRec glqueuedvertices[GLQUEUEVERTEXLIMIT];
GLQueuedPolygonRec glqueuedpolygons[GLQUEUEPOLYGONLIMIT];
int32_t glqueuedvertexcount, glqueuedpolygoncount;
bool glholdpolygons;
int32_t gldrawcalls;

namespace {

// A fan of n vertices is n - 2 triangles of 3 vertices each.
constexpr int DRAWVERTEXLIMIT = 3 * GLQUEUEVERTEXLIMIT;
GLVertexRec drawvertices[DRAWVERTEXLIMIT];  // the queue's triangles in drawing order

// Every method but the opaque one gets the same state here, and the alpha test drops fully
// transparent pixels before they can touch the depth buffer.
void setblending(int32_t blend) {
    if (blend == METHOD_OPAQUE) {
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
    } else {
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
    }
}

// The start index breaks ties, keeping equal polygons in queue order, which std::sort alone does
// not promise.
bool drawsbefore(const GLQueuedPolygonRec& a, const GLQueuedPolygonRec& b) {
    if (a.blend != b.blend) return a.blend < b.blend;
    if (a.program != b.program) return a.program < b.program;
    if (a.texture != b.texture) return a.texture < b.texture;
    return a.first < b.first;
}

}  // namespace

int32_t reserveglfan(int32_t count) {
    if (count < 3 || count > GLQUEUEVERTEXLIMIT) return -1;
    // Draws even while polygons are held: 8190 waiting vertices plus 4 exceed 8192, so the queue
    // is emptied and the fan starts at 0.
    if (glqueuedvertexcount + count > GLQUEUEVERTEXLIMIT || glqueuedpolygoncount == GLQUEUEPOLYGONLIMIT) {
        drawglqueue();
    }
    return glqueuedvertexcount;
}

void queueglfan(uint32_t texture, int32_t blend, int32_t program, int32_t first, int32_t count) {
    // A fan is accepted only at the current end of the queue, so a start index of -1 or one from
    // before a drawing is dropped.
    if (count >= 3 && first == glqueuedvertexcount && first + count <= GLQUEUEVERTEXLIMIT &&
        glqueuedpolygoncount < GLQUEUEPOLYGONLIMIT) {
        glqueuedpolygons[glqueuedpolygoncount++] = {texture, blend, program, first, count};
        glqueuedvertexcount += count;
    }
    if (!glholdpolygons) drawglqueue();
}

void drawglqueue() {
    if (glqueuedpolygoncount == 0) {
        glqueuedvertexcount = 0;
        return;
    }
    std::sort(glqueuedpolygons, glqueuedpolygons + glqueuedpolygoncount, drawsbefore);
    int32_t total = 0;
    for (int32_t p = 0; p < glqueuedpolygoncount; p++) {
        const GLQueuedPolygonRec& polygon = glqueuedpolygons[p];
        const GLVertexRec* fan = &glqueuedvertices[polygon.first];
        // A fan of 5 becomes triangles 0 1 2, 0 2 3 and 0 3 4, nine vertices in all.
        for (int32_t i = 1; i + 1 < polygon.count && total + 3 <= DRAWVERTEXLIMIT; i++) {
            drawvertices[total++] = fan[0];
            drawvertices[total++] = fan[i];
            drawvertices[total++] = fan[i + 1];
        }
    }
    constexpr GLsizei stride = sizeof(GLVertexRec);
    // OpenGL keeps only these addresses and reads the vertices at glDrawArrays, so the array must
    // stay unchanged until the last run.
    glVertexPointer(3, GL_FLOAT, stride, &drawvertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, stride, &drawvertices[0].s);
    glColorPointer(4, GL_FLOAT, stride, &drawvertices[0].r);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // One run per texture, blending and program: the triangles of its polygons lie together.
    int32_t runstart = 0, at = 0;
    for (int32_t p = 0; p < glqueuedpolygoncount; p++) {
        const GLQueuedPolygonRec& polygon = glqueuedpolygons[p];
        // Must count exactly as the expansion above does, or later runs would start at the wrong
        // vertex.
        at += 3 * (polygon.count - 2);
        const bool last = p + 1 == glqueuedpolygoncount;
        const GLQueuedPolygonRec* next = last ? nullptr : &glqueuedpolygons[p + 1];
        if (next && next->texture == polygon.texture && next->blend == polygon.blend && next->program == polygon.program) {
            continue;
        }
        const int32_t end = std::min(at, total);
        if (end > runstart) {
            glBindTexture(GL_TEXTURE_2D, polygon.texture);
            setblending(polygon.blend);
            useglprogram(polygon.program);
            glDrawArrays(GL_TRIANGLES, runstart, end - runstart);
            gldrawcalls++;
        }
        runstart = end;
    }
    endglprograms();
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glqueuedpolygoncount = 0;
    glqueuedvertexcount = 0;
}
