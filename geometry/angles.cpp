// Vector angles through the arctangent table, and rotation through the sine table.
#include "geometry/angles.h"

#include "world/tables.h"

namespace {

constexpr int ARCTANCENTRE = 640;  // entry of direction (160, 0)
constexpr int ARCTANSTEPS = 160;   // ratio steps from the centre to a diagonal

int64_t magnitude(int32_t value) {
    return value < 0 ? -static_cast<int64_t>(value) : value;
}

}  // namespace

int32_t vectorangle(int32_t dx, int32_t dy) {
    if (dx == 0 && dy == 0) return 0;
    if (dx == 0) return dy > 0 ? 512 : 1536;
    if (dy == 0) return dx > 0 ? 0 : 1024;
    if (dx == dy) return dx > 0 ? 256 : 1280;
    if (dx == -dy) return dx > 0 ? 1792 : 768;
    // Past the special cases the smaller component over the larger lies strictly inside
    // -1 .. 1, so the ratio step stays within the table's 640 +- 160.
    if (magnitude(dx) > magnitude(dy)) {
        const auto step = static_cast<int32_t>(static_cast<int64_t>(ARCTANSTEPS) * dy / dx);
        const int32_t angle = (arctantable[ARCTANCENTRE + step] >> 6) - (dx < 0 ? 1024 : 0);
        return angle & 2047;
    }
    const auto step = static_cast<int32_t>(static_cast<int64_t>(ARCTANSTEPS) * dx / dy);
    const int32_t angle = (arctantable[ARCTANCENTRE - step] >> 6) - (dy < 0 ? 1024 : 0) + 512;
    return angle & 2047;
}

void rotatearound(int32_t pivotx, int32_t pivoty, int32_t x, int32_t y, int32_t angle,
                  int32_t &outx, int32_t &outy) {
    const int32_t dx = x - pivotx;
    const int32_t dy = y - pivoty;
    const int64_t sine = sinetable[angle & 2047];
    const int64_t cosine = sinetable[(angle + 512) & 2047];
    outx = pivotx + static_cast<int32_t>((dx * cosine - dy * sine) >> 14);
    outy = pivoty + static_cast<int32_t>((dy * cosine + dx * sine) >> 14);
}
