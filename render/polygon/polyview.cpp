// Per-scene view values, camera space and half-plane clipping.
#include "render/polygon/polyview.h"

#include <cmath>

#include "render/classic/camera.h"
#include "render/classic/view.h"

// Prepares the factors that carry world points to the screen, and cuts lines and polygons against
// boundaries. beginpolyview has to run before tocamera and clipline, which depend on the globals
// it fills; clipline passes both ends through tocamera and then projects what is left.
// clippolygonhalf uses no shared state and works in any 2D frame.
double polyhalfwidth, polyhalfheight;
double polyheightscale;
double polylatcos, polylatsin;
double polydepthcos, polydepthsin;
double polyprojection;
double polyspritedepth;
double pitchsin, pitchcos;
double rollcos, rollsin;
double glxscale, glyscale;
bool polymirror;
bool polyrotated;

void beginpolyview(bool mirror) {
    polymirror = mirror;
    polyhalfwidth = halfviewwidth;
    polyhalfheight = viewheight >> 1;
    polyheightscale = projyscale / 131072.0;
    polylatcos = camcos / 262144.0;
    polylatsin = camsin / 262144.0;
    polydepthcos = camcos * static_cast<double>(viewrange) / 17179869184.0;
    polydepthsin = camsin * static_cast<double>(viewrange) / 17179869184.0;
    polyprojection = static_cast<double>(viewaspectinverse) * viewrange * 1.25 / 4294967296.0;
    polyspritedepth = static_cast<double>(viewwidth) * viewrange / 33554432.0;
    // The horizon's distance from the middle row becomes a pitch angle: with p 120 and a half
    // width of 160, the sine is 0.6 and the cosine 0.8.
    const double p = polyhalfheight - horizon;
    pitchsin = p / std::sqrt(p * p + polyhalfwidth * polyhalfwidth);
    pitchcos = std::sqrt(1.0 - pitchsin * pitchsin);
    rollcos = std::cos(static_cast<double>(viewroll));
    rollsin = std::sin(static_cast<double>(viewroll));
    // Tiny rolls snap to exactly level or upside down, so the exact comparison with 1.0 below can
    // recognise an unrotated view.
    if (std::fabs(rollsin) < 0.001) {
        rollsin = 0.0;
        rollcos = rollcos < 0.0 ? -1.0 : 1.0;
    }
    if (mirror) rollsin = -rollsin;
    const double scale = polyhalfwidth > 0.0 ? 1.0 / (polyhalfwidth * 1024.0) : 0.0;
    glxscale = mirror ? -scale : scale;
    glyscale = scale;
    polyrotated = pitchcos != 1.0 || rollcos != 1.0;
}

CameraPoint tocamera(double x, double y) {
    const double dx = x - camx, dy = y - camy;
    return {dy * polylatcos - dx * polylatsin, dy * polydepthsin + dx * polydepthcos};
}

bool clipline(double x1, double y1, double x2, double y2, ClippedLine& line) {
    const CameraPoint a = tocamera(x1, y1), b = tocamera(x2, y2);
    if (a.depth < 1.0 && b.depth < 1.0) return false;
    line.t0 = 0.0;
    line.t1 = 1.0;
    // Finds where depth reaches 1: from -3 to 5 it is (1 + 3) / 8 = 0.5. Only one end can be
    // nearer than 1 here, so the divisor is not zero.
    if (a.depth < 1.0) line.t0 = (1.0 - a.depth) / (b.depth - a.depth);
    if (b.depth < 1.0) line.t1 = (1.0 - a.depth) / (b.depth - a.depth);
    line.wx0 = x1 + (x2 - x1) * line.t0;
    line.wy0 = y1 + (y2 - y1) * line.t0;
    line.wx1 = x1 + (x2 - x1) * line.t1;
    line.wy1 = y1 + (y2 - y1) * line.t1;
    line.c0 = {a.lateral + (b.lateral - a.lateral) * line.t0, a.depth + (b.depth - a.depth) * line.t0};
    line.c1 = {a.lateral + (b.lateral - a.lateral) * line.t1, a.depth + (b.depth - a.depth) * line.t1};
    if (line.c0.depth < 1.0) line.c0.depth = 1.0;
    if (line.c1.depth < 1.0) line.c1.depth = 1.0;
    line.x0 = screenxof(line.c0);
    line.x1 = screenxof(line.c1);
    return true;
}

// Keeps the part where a * x + b * y + c >= 0, in place, and returns the new count, which may be
// 0. The arrays need room for added points.
int clippolygonhalf(double* x, double* y, int count, double a, double b, double c) {
    double outx[POLYVERTEXLIMIT], outy[POLYVERTEXLIMIT];
    int n = 0;
    for (int i = 0; i < count; i++) {
        const int j = i + 1 == count ? 0 : i + 1;
        const double si = a * x[i] + b * y[i] + c, sj = a * x[j] + b * y[j] + c;
        if (si >= 0.0 && n < POLYVERTEXLIMIT) {
            outx[n] = x[i];
            outy[n++] = y[i];
        }
        if ((si >= 0.0) != (sj >= 0.0) && n < POLYVERTEXLIMIT) {
            // The signs differ, so the divisor is not zero; 3 and -1 give 0.75. A corner exactly
            // on the boundary can be written twice, and emitpolygon drops such repeats.
            const double t = si / (si - sj);
            outx[n] = x[i] + (x[j] - x[i]) * t;
            outy[n++] = y[i] + (y[j] - y[i]) * t;
        }
    }
    for (int i = 0; i < n; i++) {
        x[i] = outx[i];
        y[i] = outy[i];
    }
    return n;
}
