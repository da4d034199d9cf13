// Edge tables: each line (row or column) crossed by a polygon gets the extent across it whose
// pixel centres lie inside, evaluated at the line's centre in 14-bit fixed point.
#include "render/polygon/softedges.h"

#include <algorithm>

int32_t polyrowleft[VIEWROWLIMIT + 1], polyrowright[VIEWROWLIMIT + 1];
int32_t polycolumntop[VIEWCOLUMNLIMIT + 1], polycolumnbottom[VIEWCOLUMNLIMIT + 1];

namespace {

// Polygons cover the pixel centres within this distance outside their edges. Two surfaces
// meeting along an edge reach it from vertices computed apart (span pieces, merged spans) and
// by rows or by columns, so a centre on the edge itself could fall to neither; with the margin
// both take it, and the one drawn later keeps it.
constexpr double EDGEMARGIN = 1.0 / 256;

// The first pixel whose centre lies beyond x: x rounded in 14-bit fixed point (far beyond the
// screen, where the fixed point would overflow, kept within a million pixels).
int32_t roundfixed(double x) {
    const double clamped = std::clamp(x, -1e6, 1e6);
    return static_cast<int32_t>((static_cast<int64_t>(clamped * 16384.0) + 8192) >> 14);
}

// Along an edge from (along a, across a) to (along b, across b), sorted along, the lines
// first..last - 1 that it crosses widen one end of their extent to it: `extent` is the low
// array (with `Low`) or the high one.
template <bool Low>
void edgeextent(double alonga, double acrossa, double alongb, double acrossb, int32_t first, int32_t last,
                int32_t* extent) {
    const int32_t from = std::max(first, roundfixed(alonga - EDGEMARGIN));
    const int32_t to = std::min(last, roundfixed(alongb + EDGEMARGIN));
    const double step = (acrossb - acrossa) / (alongb - alonga);
    const double least = std::min(acrossa, acrossb), most = std::max(acrossa, acrossb);
    for (int32_t line = from; line < to; line++) {
        // Lines within the margin beyond an end see the end itself, not the edge run on.
        const double across = std::clamp(acrossa + (line + 0.5 - alonga) * step, least, most);
        if constexpr (Low) {
            extent[line] = std::min(extent[line], roundfixed(across - EDGEMARGIN));
        } else {
            extent[line] = std::max(extent[line], roundfixed(across + EDGEMARGIN));
        }
    }
}

// Lines first..last - 1 (rows when `rows`, else columns) with their [low, high) extent across.
bool buildextents(const double* x, const double* y, int count, bool rows, int32_t* low, int32_t* high,
                  int32_t& first, int32_t& last) {
    const double* along = rows ? y : x;
    const double* across = rows ? x : y;
    double least = along[0], most = along[0];
    for (int i = 1; i < count; i++) {
        least = std::min(least, along[i]);
        most = std::max(most, along[i]);
    }
    first = std::max(0, roundfixed(least - EDGEMARGIN));
    last = std::min(rows ? viewheight : viewwidth, roundfixed(most + EDGEMARGIN));
    if (first >= last) return false;
    std::fill(low + first, low + last, INT32_MAX);
    std::fill(high + first, high + last, INT32_MIN);
    // A clockwise polygon (screen y down) runs down its right edges and back up its left ones,
    // rightward along its top and back leftward along its bottom: each edge bounds one end.
    for (int i = 0; i < count; i++) {
        const int j = i + 1 == count ? 0 : i + 1;
        if (along[i] < along[j]) {
            if (rows) {
                edgeextent<false>(along[i], across[i], along[j], across[j], first, last, high);
            } else {
                edgeextent<true>(along[i], across[i], along[j], across[j], first, last, low);
            }
        } else if (along[i] > along[j]) {
            if (rows) {
                edgeextent<true>(along[j], across[j], along[i], across[i], first, last, low);
            } else {
                edgeextent<false>(along[j], across[j], along[i], across[i], first, last, high);
            }
        }
    }
    return true;
}

}  // namespace

bool buildedges(const double* x, const double* y, int count, int32_t& first, int32_t& last) {
    return buildextents(x, y, count, true, polyrowleft, polyrowright, first, last);
}

bool buildcolumns(const double* x, const double* y, int count, int32_t& first, int32_t& last) {
    return buildextents(x, y, count, false, polycolumntop, polycolumnbottom, first, last);
}
