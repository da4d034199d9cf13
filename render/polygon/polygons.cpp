// Facing, rotation and the choice of back end.
#include "render/polygon/polygons.h"

#include <cmath>

#include "render/classic/surface.h"
#include "render/classic/tileuse.h"
#include "render/classic/view.h"
#include "render/polygon/polyview.h"
#include "render/polygon/softpolygons.h"
#include "render/polygon/glpolygons.h"
#include "world/palette.h"
#include "world/tiles.h"

TexturePlanes textureplanes;
bool surfacewall;
bool surfacesky;
int32_t polygonsdrawn;

namespace {

double signedarea(const double* x, const double* y, int count) {
    double area = 0.0;
    for (int i = 0; i < count; i++) {
        const int j = i + 1 == count ? 0 : i + 1;
        area += x[i] * y[j] - x[j] * y[i];
    }
    return area;
}

// A plane of the real view from one of the unrotated view: D' = D * z / half width with the
// unrotated ray (a, b, z) a linear function of the real screen point.
ScreenPlane rotateplane(const ScreenPlane& p) {
    const double hw = polyhalfwidth, hh = polyhalfheight;
    // Ray of the real point (X - hw, Y - hh, hw), unrolled then unpitched: each component as
    // coefficients of X, Y and a constant.
    const double ax = rollcos, ay = rollsin, ac = -rollcos * hw - rollsin * hh;
    const double bx0 = -rollsin, by0 = rollcos, bc0 = rollsin * hw - rollcos * hh;
    const double bx = pitchcos * bx0, by = pitchcos * by0, bc = pitchcos * bc0 + pitchsin * hw;
    const double zx = -pitchsin * bx0, zy = -pitchsin * by0, zc = -pitchsin * bc0 + pitchcos * hw;
    // D(x, y) * z with x = hw * a / z + hw, y = hw * b / z + hh:
    // p.x * (hw * a + hw * z) + p.y * (hw * b + hh * z) + p.c * z, all divided by hw.
    const double ka = p.x, kb = p.y, kz = p.x + p.y * hh / hw + p.c / hw;
    return {ka * ax + kb * bx + kz * zx, ka * ay + kb * by + kz * zy, ka * ac + kb * bc + kz * zc};
}

}  // namespace

TexturePlanes rotateplanes(const TexturePlanes& planes) {
    return {rotateplane(planes.d), rotateplane(planes.u), rotateplane(planes.v)};
}

bool rotatepoint(double x, double y, double& outx, double& outy, double& depthfactor) {
    const double hw = polyhalfwidth;
    const double a = x - hw, b = y - polyhalfheight;
    const double pitched = pitchcos * b - pitchsin * hw;
    const double q = pitchsin * b + pitchcos * hw;
    if (q < 1.0) {
        depthfactor = 0.0;
        return false;
    }
    const double f = hw / q;
    depthfactor = f;
    outx = (rollcos * a - rollsin * pitched) * f + hw;
    outy = (rollcos * pitched + rollsin * a) * f + polyhalfheight;
    return true;
}

void emitpolygon(const double* x, const double* y, int count, int32_t method) {
    if (count < 3 || count > POLYVERTEXLIMIT) return;
    if (!(signedarea(x, y, count) > 0.0)) return;
    if (surfacetile < 0 || surfacetile >= TILELIMIT) surfacetile = 0;
    marktileused(surfacetile);
    surfacepalette = shadedpalette(surfacepalette);
    if (tilepixels[surfacetile] == nullptr) fetchtile(surfacetile);
    const bool software = rendermode == 1 || rendermode == 2;
    if (software && tilepixels[surfacetile] == nullptr) return;

    double px[POLYVERTEXLIMIT], py[POLYVERTEXLIMIT], ux[POLYVERTEXLIMIT], uy[POLYVERTEXLIMIT];
    int n = 0;
    for (int i = 0; i < count; i++) {
        double rx = x[i], ry = y[i], f = 1.0;
        if (polyrotated && !rotatepoint(x[i], y[i], rx, ry, f) && software) return;
        if (n > 0 && x[i] == ux[n - 1] && y[i] == uy[n - 1]) continue;
        px[n] = rx;
        py[n] = ry;
        ux[n] = x[i];
        uy[n++] = y[i];
    }
    while (n > 1 && ux[n - 1] == ux[0] && uy[n - 1] == uy[0]) n--;
    if (n < 3) return;
    polygonsdrawn++;
    if (software) {
        drawsoftpolygon(px, py, n, method);
    } else if (rendermode == 3) {
        drawglpolygon(ux, uy, n, method);
    }
}
