// One screen polygon with the surface state and texture planes its caller set: the facing
// test, the rotation into the real (pitched and rolled) view and the hand-off to a back end.
#pragma once

#include <cstdint>

// A plane over the screen: value = x * screen x + y * screen y + c.
struct ScreenPlane {
    double x, y, c;
    double at(double sx, double sy) const { return x * sx + y * sy + c; }
};

// u = U / D and v = V / D in texels at every screen point; D is proportional to 1 / depth.
struct TexturePlanes {
    ScreenPlane d, u, v;
};

// Method bits of emitpolygon.
constexpr int32_t METHOD_OPAQUE = 0;
constexpr int32_t METHOD_MASKED = 1;
constexpr int32_t METHOD_TRANSLUCENT = 2;
constexpr int32_t METHOD_REVERSETRANSLUCENT = 3;
constexpr int32_t METHOD_BLENDMASK = 3;
constexpr int32_t METHOD_CLAMP = 4;

extern TexturePlanes textureplanes;  // of the surface being drawn
extern bool surfacewall;             // a wall part: OpenGL cuts non-power-of-two widths per repetition
extern bool surfacesky;              // sky strips whose pieces show different tiles
extern int32_t polygonsdrawn;        // polygons handed to a back end since the counter was cleared

// Draws the convex polygon (unrotated screen frame, clockwise) by the current render mode.
void emitpolygon(const double* x, const double* y, int count, int32_t method);
// The planes as seen in the real view: composed with the inverse of pitch and roll.
TexturePlanes rotateplanes(const TexturePlanes& planes);
// Maps one unrotated screen point into the real view; false when it reaches behind the eye.
bool rotatepoint(double x, double y, double& outx, double& outy, double& depthfactor);
