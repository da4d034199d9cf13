// The engine's screen, the 3D view window inside it and the projection factors.
#pragma once

#include <cstdint>

constexpr int VIEWCOLUMNLIMIT = 1600;  // view and screen columns of every per-column array
constexpr int VIEWROWLIMIT = 1200;     // screen rows

extern int32_t screenwidth, screenheight;  // the engine's screen, set by setgraphicsmode
extern int32_t viewleft, viewtop, viewright, viewbottom;  // the 3D view window, inclusive
extern int32_t viewwidth, viewheight;    // viewright - viewleft + 1, viewbottom - viewtop + 1
extern int32_t halfviewwidth;            // viewwidth >> 1
extern int32_t viewwidthinverse;         // 2^32 / viewwidth
extern int32_t clipleft, cliptop, clipright, clipbottom;  // the view window in 20.12 for 2D drawing
extern int32_t viewrange;         // horizontal field of view: 65536 is 90 degrees, larger is narrower
extern int32_t viewrangeinverse;  // 2^32 / viewrange
extern int32_t viewaspect;        // vertical stretch: 65536 on a 320 x 200 screen
extern int32_t viewaspectinverse; // 2^32 / viewaspect
extern int32_t projyscale;        // viewwidth * viewaspect / 320: vertical projection scale, 16.16
extern int32_t depthscale;        // viewaspectinverse * 320 / viewwidth
extern int16_t screencliptop[VIEWCOLUMNLIMIT];     // first open row of each screen column
extern int16_t screenclipbottom[VIEWCOLUMNLIMIT];  // one past the last open row (closed: 1, 0)
extern int32_t rendermode;  // 0 classic, 1 polygonal flat, 2 polygonal textured, 3 OpenGL
extern bool gamemodeset;    // setgraphicsmode has succeeded; drawing does nothing before
extern float viewroll;      // roll of the view in radians, for the polygonal renderer

// Switches to the nearest video mode and sets up the screen for it; 0, or -1 with the
// previous mode kept.
int setgraphicsmode(uint8_t fullscreen, int32_t width, int32_t height, int32_t depth);
// Sets up the screen state for a frame of width x height (the part of setgraphicsmode after
// the video switch); tests and benchmarks use it to draw into memory without a window.
// Returns 0, or -1 for a size the per-column and per-row arrays cannot hold.
int setscreensize(int32_t width, int32_t height);
// Sets the view window (inclusive screen coordinates) and everything derived from it.
void setviewwindow(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Sets the field-of-view and aspect factors and the projection scales that follow from them.
void setviewaspect(int32_t range, int32_t aspect);
// In an 8-bit mode clamps the mode to 0..2; in any other depth it becomes 3. Returns 0.
int setrendermode(int32_t mode);
int32_t getrendermode();
// Roll of the view, angle in 0..2047 units.
void setviewroll(int32_t angle);
