// Clip-line storage, the box tests, the trace against the lines and the nudge off a line.
#include "geometry/cliplines.h"

#include "world/records.h"

ClipLineRec cliplines[CLIPLINELIMIT];
int cliplinecount = 0;
int16_t clipsectors[CLIPSECTORLIMIT];
int clipsectorcount = 0;

int boxtouchesline(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t d) {
    // Shift everything so that the square becomes [0, 2d] x [0, 2d].
    const int32_t ax = x1 - x + d, bx = x2 - x + d;
    const int32_t ay = y1 - y + d, by = y2 - y + d;
    const int32_t size = 2 * d;
    if ((ax < 0 && bx < 0) || (ay < 0 && by < 0)) return 0;
    if ((ax >= size && bx >= size) || (ay >= size && by >= size)) return 0;
    const int32_t dx = bx - ax, dy = by - ay;
    const int32_t p = -dx * ay, q = (size - ay) * dx;
    const int32_t r = -dy * ax, s = (size - ax) * dy;
    if (dx * (d - ay) >= dy * (d - ax)) return (dx > 0 ? p : q) < (dy <= 0 ? r : s) ? 1 : 0;
    return (dx > 0 ? q : p) < (dy <= 0 ? s : r) ? 0 : 2;
}

uint32_t clipsectorstamp[SECTORLIMIT];
uint32_t clippass = 1;  // no sector is listed before the first list is started

void startclipping(int sector) {
    if (++clippass == 0) {
        // After 2^32 lists the stamps would come round again: forget them all.
        for (uint32_t &stamp : clipsectorstamp) stamp = 0;
        clippass = 1;
    }
    cliplinecount = 0;
    clipsectorcount = 0;
    addclipsector(sector);
}

bool isclipsectorunstamped(int sector) {
    for (int k = 0; k < clipsectorcount; ++k)
        if (clipsectors[k] == sector) return true;
    return false;
}

namespace {

constexpr int STOPATTEMPTS = 256;  // steps back from a crossing before giving up on a line

int32_t manhattan(int32_t dx, int32_t dy) { return wrappingabs(dx) + wrappingabs(dy); }

}  // namespace

int tracecliplines(int32_t x, int32_t y, int32_t &endx, int32_t &endy) {
    int taken = -1;
    for (int i = cliplinecount - 1; i >= 0; --i) {
        const ClipLineRec &line = cliplines[i];
        const int32_t dx = line.x2 - line.x1;
        const int32_t dy = line.y2 - line.y1;
        int32_t n = (y - line.y1) * dx - (x - line.x1) * dy;
        // One branch for both sides: each alone goes either way at random.
        if ((n <= 0) | ((endx - line.x1) * dy < (endy - line.y1) * dx)) continue;
        const int32_t vx = endx - x;
        const int32_t vy = endy - y;
        if ((line.x1 - x) * vy < (line.y1 - y) * vx) continue;
        if ((line.x2 - x) * vy >= (line.y2 - y) * vx) continue;
        const int32_t l = vx * dy - vy * dx;
        if (l == 0) continue;
        int32_t px = 0, py = 0;
        bool clear = false;
        for (int attempt = 0; attempt < STOPATTEMPTS && !clear; ++attempt, --n) {
            px = x + static_cast<int32_t>(static_cast<int64_t>(n) * vx / l);
            py = y + static_cast<int32_t>(static_cast<int64_t>(n) * vy / l);
            clear = (py - line.y1) * dx - (px - line.x1) * dy > 0;
        }
        if (!clear) {
            endx = x;
            endy = y;
            return i;
        }
        if (manhattan(px - x, py - y) < manhattan(endx - x, endy - y)) {
            endx = px;
            endy = py;
            taken = i;
        }
    }
    return taken;
}

void keepclear(int32_t &px, int32_t &py, const ClipLineRec &line) {
    const int32_t dx = line.x2 - line.x1;
    const int32_t dy = line.y2 - line.y1;
    // A line of no length has no front side to reach.
    if (dx == 0 && dy == 0) return;
    const int32_t sx = (dy < 0) - (dy > 0);
    const int32_t sy = (dx > 0) - (dx < 0);
    bool stepy = wrappingabs(dx) <= wrappingabs(dy);
    while (dx * (py - line.y1) <= (px - line.x1) * dy) {
        if (stepy)
            py += sy;
        else
            px += sx;
        stepy = !stepy;
    }
}
