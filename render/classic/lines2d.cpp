// Line drawing.
#include "render/classic/lines2d.h"

#include <utility>

#include "geometry/fixedpoint.h"
#include "render/classic/renderstats.h"
#include "render/classic/view.h"
#include "render/polygon/gl2d.h"
#include "system/frame.h"
#include "world/palette.h"

namespace {

// Clips the segment to low <= a < high along one axis, moving the cut end along the line.
// False when nothing is left.
bool clipaxis(int32_t& a1, int32_t& b1, int32_t& a2, int32_t& b2, int32_t low, int32_t high) {
    // Once both-outside segments are rejected, a cut end and its partner lie on opposite sides of
    // the bound, so the divisor in cut is never zero. This relies on low < high, which drawline2d
    // checks first.
    if (a1 < low && a2 < low) return false;
    if (a1 >= high && a2 >= high) return false;
    auto cut = [&](int32_t& a, int32_t& b, int32_t other_a, int32_t other_b, int32_t bound) {
        // b must be computed before a is overwritten. From (-10, 0) to (10, 20) with a bound of 0,
        // b becomes 20 - 10 = 10.
        b = other_b + scale(b - other_b, bound - other_a, a - other_a);
        a = bound;
    };
    if (a1 < low) cut(a1, b1, a2, b2, low);
    if (a2 < low) cut(a2, b2, a1, b1, low);
    // The high limit is exclusive, so the cut end lands on the last value inside it.
    if (a1 >= high) cut(a1, b1, a2, b2, high - 1);
    if (a2 >= high) cut(a2, b2, a1, b1, high - 1);
    return true;
}

}  // namespace

void drawline2d(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour) {
    const RenderStageScope stage(RENDERSTAGE_2D);
    if (clipleft >= clipright || cliptop >= clipbottom) return;
    if (!clipaxis(x1, y1, x2, y2, clipleft, clipright)) return;
    if (!clipaxis(y1, x1, y2, x2, cliptop, clipbottom)) return;
    const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
    if (dx == 0 && dy == 0) return;
    if (rendermode == 3) {
        gldrawline(x1, y1, x2, y2, colour);
        return;
    }
    const uint8_t pixel = lookuptables[0] != nullptr ? lookuptables[0][colour] : colour;
    lockframe();
    if (framebase == nullptr) {
        unlockframe();
        return;
    }
    auto plot = [&](int32_t column, int32_t row) {
        // The screen bounds come first because column indexes the per-column limits on the next
        // line.
        if (column < 0 || column >= screenwidth || row < 0 || row >= screenheight) return;
        if (row < screencliptop[column] || row >= screenclipbottom[column]) return;
        framebase[rowoffsets[row] + column] = pixel;
    };
    // Stepping along the longer axis keeps the other coordinate from moving more than one pixel a
    // step, so the line has no gaps.
    const bool steep = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
    // Walk the longer axis upward from the start's pixel centre to the end's, exclusive.
    int32_t along1 = steep ? y1 : x1, along2 = steep ? y2 : x2;
    int32_t across1 = steep ? x1 : y1, across2 = steep ? x2 : y2;
    if (along2 < along1) {
        std::swap(along1, along2);
        std::swap(across1, across2);
    }
    const int64_t dalong = int64_t{along2} - along1, dacross = int64_t{across2} - across1;
    // Adding 2048, half a pixel, rounds to the nearest whole pixel: 4096 to 16384 gives first 1
    // and last 4, so pixels 1, 2 and 3 are plotted.
    const int32_t first = (along1 + 2048) >> 12, last = (along2 + 2048) >> 12;
    if (first < last) {
        // first < last implies dalong > 0, so this cannot divide by zero.
        const int64_t slope = (dacross << 12) / dalong;  // across per whole step, 12-bit fraction
        // Moves the start along the slope to the first whole step: with along1 4600, first 1 and
        // slope 2048, across shifts by -252.
        int64_t across = across1 + ((((int64_t{first} << 12) - along1) * slope) >> 12);
        for (int32_t i = first; i < last; i++, across += slope) {
            const int32_t other = static_cast<int32_t>(across >> 12);
            if (steep) {
                plot(other, i);
            } else {
                plot(i, other);
            }
        }
    }
    unlockframe();
}
