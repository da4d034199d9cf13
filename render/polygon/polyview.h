// The polygonal renderer's per-scene view values, its camera space and the clipping of screen
// polygons by half-planes.
#pragma once

#include <cstdint>

constexpr int POLYVERTEXLIMIT = 32;  // vertices of one screen polygon after every clip

// Per-scene view values, rebuilt by beginpolyview.
extern double polyhalfwidth, polyhalfheight;  // the view's half width and half height
extern double polyheightscale;                // projyscale / 131072
extern double polylatcos, polylatsin;         // lateral axis of camera space
extern double polydepthcos, polydepthsin;     // depth axis of camera space
extern double polyprojection;                 // K: the factor of every depth plane
extern double polyspritedepth;                // depth plane constant of face sprites, times depth
extern double pitchsin, pitchcos;             // true pitch from the horizon row
extern double rollcos, rollsin;               // roll of the view
extern double glxscale, glyscale;             // OpenGL x and y scales (x negated in a mirror)
extern bool polymirror;                       // the scene is seen in a mirror: flip every polygon
extern bool polyrotated;                      // pitch or roll differs from none

// Sets the values above from the camera and view of the current scene.
void beginpolyview(bool mirror);

// A point in camera space: lateral and depth (world units / 16; depth 1 is the near plane).
struct CameraPoint {
    double lateral, depth;
};
CameraPoint tocamera(double x, double y);
// Screen x of a camera-space point with depth > 0.
inline double screenxof(const CameraPoint& p) { return (p.lateral / p.depth + 1.0) * polyhalfwidth; }

// A wall or panel from (x1, y1) to (x2, y2) clipped to depth >= 1: the clipped ends with their
// parameters along the line, in world and camera space. False when nothing is left.
struct ClippedLine {
    double t0, t1;              // 0 at the start, 1 at the end
    double wx0, wy0, wx1, wy1;  // world positions of the clipped ends
    CameraPoint c0, c1;
    double x0, x1;              // screen x of the clipped ends
};
bool clipline(double x1, double y1, double x2, double y2, ClippedLine& line);

// Keeps the part of the polygon where a*x + b*y + c >= 0; returns the new vertex count.
int clippolygonhalf(double* x, double* y, int count, double a, double b, double c);
